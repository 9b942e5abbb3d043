#include "ui/line_activity.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>

Line_Activity::Line_Activity(QPlainTextEdit* view, QString log_path) : view_(view), log_path_(std::move(log_path)) {}

QString Line_Activity::stamped(const QString& line, const QTime& now) {
    // The receiver writes a frame's arrival or sending time glued to the word after it.
    static const QRegularExpression engine_stamp(R"(^ (\d\d:\d\d:\d\d\.\d\d\d)(\S))");
    const QRegularExpressionMatch match = engine_stamp.match(line);
    if (match.hasMatch()) return match.captured(1) + QLatin1Char(' ') + line.mid(match.capturedStart(2));
    return now.toString(kStampFormat) + QLatin1Char(' ') + line;
}

void Line_Activity::append_to_log(const QStringList& lines) const {
    QFile log(log_path_);
    if (!log.open(QIODevice::Append)) return;  // a log that cannot be opened costs the line only
    // Every line ends with its own feed: the next text never runs on from a frame dump.
    for (const QString& line : lines) log.write((line + QLatin1Char('\n')).toLatin1());
}

bool Line_Activity::show(const QString& text) {
    QStringList pieces = text.split(QLatin1Char('\n'));
    // A text ending in a line feed adds no empty line after it.
    if (pieces.size() > 1 && pieces.back().isEmpty()) pieces.pop_back();
    const QTime now = QTime::currentTime();
    QStringList lines;
    lines.reserve(pieces.size());
    for (const QString& piece : pieces) lines.append(stamped(piece, now));
    append_to_log(lines);
    view_->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString line = lines[i];
        line.replace(QChar(8), QLatin1Char(' '));
        // The count is of the lines as the engine gave them, without their time.
        count_ += static_cast<int>(pieces[i].size()) + 1;
        if (count_ <= kMaxCharacters) {
            view_->appendPlainText(line);
        } else {
            view_->setPlainText(line);
            count_ = 0;
        }
    }
    view_->setUpdatesEnabled(true);
    if (pieces.isEmpty()) return false;
    // The newest line is shown from its start: a long frame dump must not
    // carry the view sideways to its end.
    view_->moveCursor(QTextCursor::End);
    view_->moveCursor(QTextCursor::StartOfBlock);
    view_->ensureCursorVisible();
    view_->horizontalScrollBar()->setValue(0);
    return true;
}
