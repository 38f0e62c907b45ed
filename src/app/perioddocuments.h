#pragma once

#include "documents/periodbook.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// "КНИГА И ЖУРНАЛ ЗА ПЕРИОД": asks for the period, whose book (the station's or a register's)
// or which register's journal; the book's chain of balances is shown before its preview.
class TfPeriodDocuments : public QDialog
{
    Q_OBJECT

public:
    // Opens on the default period and the station's cash book; registers: the numbers to choose.
    TfPeriodDocuments(const PeriodRequest &period, const QList<int> &registers,
                      QWidget *parent = nullptr);

    PeriodRequest request() const;
    bool journal() const;

    QDateEdit *fromEdit;
    QDateEdit *toEdit;
    QComboBox *kindBox; // the station, then "ККМ n"
    QComboBox *documentBox; // the cash book, the journal
    QPushButton *okButton;

private:
    // The journal is a register's: the station cannot be chosen for it; nor an empty period.
    void updateOk();
};

// The breaks in the book's chain, a line each (date, sheet, both balances, the difference, the
// days without an accepted shift); "ПОКАЗАТЬ КНИГУ" goes on to the preview all the same.
class TfChainCheck : public QDialog
{
    Q_OBJECT

public:
    TfChainCheck(const CashBook &book, QWidget *parent = nullptr);

    QLabel *summary;
    QTableWidget *breaks;
};

// The menu item's whole run: the question, the chain check, the preview; a period without
// anything to print says so in a box.
void showPeriodDocuments(DocumentContext &context, QWidget *parent);
// The same after the question, for a chosen request.
void showPeriodDocument(DocumentContext &context, const PeriodRequest &request, bool journal,
                        QWidget *parent);
