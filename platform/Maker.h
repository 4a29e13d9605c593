// The maker's name and web address that the programs' about windows show.
#pragma once

#include <QString>

namespace varnel {

inline QString MakerName() {
    return QStringLiteral("Varnel Survey Software");
}
inline QString MakerAddress() {
    return QStringLiteral("https://varnel.example");
}

} // namespace varnel
