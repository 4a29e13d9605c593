// Captured serial input kept as files under testdata/serial/: a header of lines that start with '#'
// (the device, its settings, when, what the capture shows), then the bytes as the device sent them.
// The header is stripped here, so the bytes a test feeds are exactly the device's.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace varnel::testing {

// The capture's bytes without its header; empty, and a failure of the calling test, when the file
// cannot be read.
std::string SerialCapture(const std::string& name);
// The capture's lines without their ends (CR LF or LF).
std::vector<std::string> SerialCaptureLines(const std::string& name);
// The capture cut into the bursts a receiver sends per epoch, each line with its end: a new burst at
// each line whose sentence type (the address after its two-letter talker) is `firstType`, e.g. "GGA".
std::vector<std::string> SerialCaptureEpochs(const std::string& name, const std::string& firstType);
// Writes the capture without its header to `folder`/`name`, as a program would find the log;
// returns its path, or an empty text and a failure of the calling test.
QString WriteSerialCapture(const std::string& name, const QString& folder);

} // namespace varnel::testing
