#include "platform/testing/ScriptedDialogs.h"

namespace varnel {

void TScriptedDialogs::Record(const Shown& s) {
    shown.append(s);
    if (whenShown) whenShown(s);
}

QStringList TScriptedDialogs::Texts() const {
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == u"MessageDlg" || s.kind == u"MessageBox" || s.kind == u"ShowMessage")
            texts.append(s.text);
    return texts;
}

int TScriptedDialogs::MessageDlg(QWidget*, const QString& text, TMsgDlgType, unsigned buttons) {
    Record({QStringLiteral("MessageDlg"), text, QString(), buttons, {}});
    if (!answers.isEmpty()) return answers.takeFirst();
    return (buttons & mbOK) || buttons == 0 ? mrOk : mrNo;
}

int TScriptedDialogs::MessageBox(QWidget*, const QString& text, const QString& caption, unsigned flags) {
    Record({QStringLiteral("MessageBox"), text, caption, flags, {}});
    if (!answers.isEmpty()) return answers.takeFirst();
    const unsigned set = flags & 0x0F;
    return (set == MB_OK || set == MB_OKCANCEL) ? IDOK : IDNO;
}

void TScriptedDialogs::ShowMessage(QWidget*, const QString& text) {
    Record({QStringLiteral("ShowMessage"), text, QString(), 0, {}});
}

QString TScriptedDialogs::NextPath() {
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

void TScriptedDialogs::ChooseFilter(const QString& filter, QString* selectedFilter) {
    if (!selectedFilter) return;
    if (!filters.isEmpty())
        *selectedFilter = filters.takeFirst();
    else if (selectedFilter->isEmpty())
        *selectedFilter = filter.section(QStringLiteral(";;"), 0, 0);
}

QString TScriptedDialogs::OpenFileName(QWidget*, const QString& caption, const QString& dir,
                                       const QString& filter, QString* selectedFilter) {
    Record({QStringLiteral("Open"), dir, caption, 0, filter});
    ChooseFilter(filter, selectedFilter);
    return NextPath();
}

QString TScriptedDialogs::OpenFileNameReadOnly(QWidget*, const QString& caption, const QString& dir,
                                               const QString& filter, bool& readOnlyChosen) {
    Record({QStringLiteral("Open"), dir, caption, 0, filter});
    const QString path = NextPath();
    const bool ticked = readOnly.isEmpty() ? false : readOnly.takeFirst();
    readOnlyChosen = !path.isEmpty() && ticked;
    return path;
}

QString TScriptedDialogs::SaveFileName(QWidget*, const QString& caption, const QString& dir,
                                       const QString& filter, QString* selectedFilter) {
    Record({QStringLiteral("Save"), dir, caption, 0, filter});
    ChooseFilter(filter, selectedFilter);
    return NextPath();
}

QString TScriptedDialogs::ExistingDirectory(QWidget*, const QString& caption, const QString& dir) {
    Record({QStringLiteral("Directory"), dir, caption, 0, {}});
    return NextPath();
}

bool TScriptedDialogs::OpenDocument(const QString& pathOrUrl) {
    Record({QStringLiteral("Document"), pathOrUrl, QString(), 0, {}});
    return true;
}

bool TScriptedDialogs::ShowInFileManager(const QString& path) {
    Record({QStringLiteral("ShowInFileManager"), path, QString(), 0, {}});
    return true;
}

bool TScriptedDialogs::StartProgram(const QString& program, const QStringList& arguments) {
    started.append((QStringList{program} + arguments).join(u' '));
    return true;
}

} // namespace varnel
