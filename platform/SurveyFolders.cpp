/*
 * Formats dates and times for folder and file names, supplies the program's clocks, and builds one
 * survey day's folder paths under a root. SessionPaths::Build derives every folder from
 * DayFolderPath, so a root with or without a trailing slash gives the same paths; EventLogPath
 * adds the date of writing to the session's LOG folder.
 */
#include "platform/SurveyFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimeZone>

namespace varnel {

QString DateString(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDateTime ClockNow() {
    return QDateTime::currentDateTime();
}

std::function<QDateTime()> LocalClock() {
    QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime now = ClockNow();
    // The zone is kept only when its offset at this moment matches the local time's offset;
    // otherwise each reading falls back to ClockNow.
    if (!zone.isValid() || zone.offsetFromUtc(now) != now.offsetFromUtc()) return ClockNow;
    return [zone = std::move(zone)] { return QDateTime::currentDateTimeUtc().toTimeZone(zone); };
}

long long MonotonicTick() {
    // Started on the first call and kept for the whole process, so every tick counts from that
    // call.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Adding 1 keeps a reading taken right after start, when elapsed() is 0, above 0.
    return clock.elapsed() + 1;
}

QString HourMinuteString(const QDateTime& when) {
    const QTime t = when.time();
    return QStringLiteral("%1%2")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString SurveyRoot() {
    return QDir::homePath() + QStringLiteral("/VQZ/");
}

QString DayFolderPath(const QString& root, const QDate& date) {
    return root + (root.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + DateString(date) +
           QLatin1Char('/');
}

SessionPaths SessionPaths::Build(const QDate& date, const QString& root) {
    const QString day = DateString(date);
    SessionPaths p;
    p.Root = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    p.SessionDate = day;
    // DayFolderPath gets the raw root and adds its own slash, so "/data" and "/data/" both give
    // "/data/YYYY-MM-DD/".
    p.DayFolder = DayFolderPath(root, date);
    p.DrawingFolder = p.DayFolder + QStringLiteral("VQZ/");
    p.LogFolder = p.DayFolder + QStringLiteral("LOG/");
    p.XyzFolder = p.DayFolder + QStringLiteral("XYZ/");
    p.SvpFolder = p.DayFolder + QStringLiteral("SVP/");
    p.CoordinatesLogPath = p.LogFolder + day + QStringLiteral(" Coordinates.csv");
    return p;
}

QString EventLogPath(const SessionPaths& paths, const QDate& date) {
    return paths.LogFolder + DateString(date) + QStringLiteral(" Events.log");
}

} // namespace varnel
