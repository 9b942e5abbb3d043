// "MacroFm": chooses a macro script, runs it on the engine's macro thread
// and shows its output (MacroOutputView) and, when it ends, the summary of
// its verdicts.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TMacroFm : public QDialog {
    Q_OBJECT
public:
    explicit TMacroFm(QWidget* parent = nullptr);
    ~TMacroFm() override;

    // A text of the run, as the display callback gives it.
    void show_output(const QString& text);

public slots:
    void run_clicked();
    void browse_clicked();

private:
    void run_ended();

    QLineEdit* macro_name_;
    QPushButton* run_;
    QPlainTextEdit* output_;
    QLabel* summary_;
    int32_t handle_ = -1;
};
