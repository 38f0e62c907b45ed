#pragma once

#include "documents/documentcommands.h"

#include "platform/data/money.h"

#include <QDate>

// The documents of a period: the cash book of the station or of one register, its sheets
// numbered in their year and their balances checked from sheet to sheet, and the cashier's
// journal of a register.

struct PeriodRequest
{
    QDate from;
    QDate to;
    int kassa = 0; // the register's number; 0: the station's book
};

// The numbers of the station's registers, in order (a replaced register's number once).
QList<int> stationRegisters(TfDM &dm);

// The calendar year of the last accepted shift up to that shift; today's year up to today when
// no shift is accepted yet.
PeriodRequest defaultPeriod(TfDM &dm);

// Where a sheet's opening balance is not what the sheet before it closed with, or days before
// it have no accepted shift.
struct ChainBreak
{
    QDate date;      // the sheet's shift date
    int sheet = 0;   // its number in its year
    Money previousClosing;
    Money opening;
    QDate missingFrom; // the days without an accepted shift before the sheet; null when none
    QDate missingTo;

    Money difference() const { return opening - previousClosing; }
};

// An amount of a break as the sheets print it: "1 234,00".
QString breakAmountText(Money amount);
// One line for a person: "05.03.2026, лист 64: остаток на конец предыдущего листа 1 234,00, на
// начало дня 1 334,00, разница 100,00", with the days that have no accepted shift.
QString chainBreakText(const ChainBreak &chainBreak);

// The book laid out: per year of the period its title page, its sheets and its closing page.
struct CashBook
{
    QList<PreparedReport> reports;
    QList<ChainBreak> breaks;
    int sheets = 0; // 0: the period has no accepted shift (of the register), and nothing is laid out
};

// Reads the file only. The context's dm is used; its shift fields are taken over by each sheet.
CashBook prepareCashBook(DocumentContext &context, const PeriodRequest &request);
// The title page and the journal of the register's Z-reports over the accepted shifts of the
// period; empty when there is none.
QList<PreparedReport> prepareJournalOfPeriod(DocumentContext &context, const PeriodRequest &request);

// What a period without anything to print says: "с 01.01.2026 по 31.12.2026 нет принятых смен".
QString nothingInPeriodText(const PeriodRequest &request, bool journal);
// What a book or journal is called in the preview and the print queue.
QString periodDocumentName(const PeriodRequest &request, bool journal);
