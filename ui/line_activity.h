// The line-activity display: every text the engine reports is appended to
// the log file and shown line by line, each line with its time at its
// start; the view restarts with the newest line once it has held 20000
// characters, while the log keeps everything.
#pragma once

#include <QString>
#include <QTime>

class QPlainTextEdit;

class Line_Activity {
public:
    static constexpr int kMaxCharacters = 20000;
    // A line's time as the view and the log show it, and what follows it.
    static constexpr const char* kStampFormat = "hh:mm:ss.zzz";
    static constexpr int kStampWidth = 13;  // the time and one blank

    Line_Activity(QPlainTextEdit* view, QString log_path);

    // Shows one text; returns true when lines were added to the view.
    bool show(const QString& text);

    int character_count() const { return count_; }

    // A line as shown: its time, then the line. A line the receiver stamped
    // itself (" 11:52:58.531Received:") keeps that time, moved to its start.
    static QString stamped(const QString& line, const QTime& now);

private:
    void append_to_log(const QStringList& lines) const;

    QPlainTextEdit* view_;
    QString log_path_;
    int count_ = 0;
};
