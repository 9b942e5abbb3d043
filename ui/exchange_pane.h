// The exchange list beside the line activity, as a protocol analyser shows
// its packets: the list (ExchangeList) with its filter (ExchangeFilter and
// the outcome choice), and for the selected row its English explanation
// (ExchangeDetail) and its octets with those of the other side of the
// exchange (ExchangeHexView).
#pragma once

#include <QSortFilterProxyModel>
#include <QWidget>

#include "ui/exchange_model.h"
#include "ui/exchange_reader.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTableView;

// Which rows the outcome choice lets through.
enum class Exchange_Choice { all, problems, ok, requests, events };

class Exchange_Filter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void set_choice(Exchange_Choice choice);
    void set_text(const QString& text);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    Exchange_Choice choice_ = Exchange_Choice::all;
    QString text_;
};

class Exchange_Pane : public QWidget {
    Q_OBJECT
public:
    explicit Exchange_Pane(int limit, QWidget* parent = nullptr);

    // One text the engine gave the display callback.
    void read(const QString& text);

    Exchange_Model& model() { return model_; }
    QTableView& list() { return *list_; }
    QSplitter& splitter() { return *splitter_; }

public slots:
    bool export_csv(const QString& path);

private:
    void show_selected();
    void choose_export_file();

    Exchange_Model model_;
    Exchange_Filter filter_;
    Exchange_Reader reader_;
    QLineEdit* filter_edit_;
    QComboBox* choice_box_;
    QTableView* list_;
    QPlainTextEdit* detail_;
    QPlainTextEdit* hex_view_;
    QSplitter* splitter_;
    bool follow_newest_ = true;
};
