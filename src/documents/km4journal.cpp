/*
 * Builds the KM-4 cashier-operator journal and its title page as report layouts. qrKM4 makes a
 * landscape page with three bands. The page header carries the form's name, the station's field
 * and the register-line caption. The column header is built from journalColumns and columnGroups
 * on one shared FormGrid. The detail band prints one line per row of FormSource::journal.
 * btnKM4Click and journalOfRows bind that layout to the data module and write the register line;
 * journalTitleOfPeriod and mKM4TLClick do the same for the title page from qrKM4TL. The
 * caption-name constants tie the builders, which place caption items, to the preparing functions,
 * which write their texts.
 */
#include "km4journal.h"

#include "db/datamodule.h"
#include "documents/formblocks.h"
#include "documents/formgrid.h"
#include "documents/formsources.h"
#include "documents/rubproc.h"
#include "platform/report/datasetrowsource.h"

namespace {

// Caption names shared by the builders and the preparing functions; a caption item and the
// setCaption call that fills it must use the same string.
const QString registerLineCaption = QStringLiteral("registerLine");
const QString periodFromCaption = QStringLiteral("periodFrom");
const QString periodToCaption = QStringLiteral("periodTo");
const QString periodYearCaption = QStringLiteral("periodYear");
// Pattern used only for the money columns (JournalColumn::money); the other columns print their
// field unformatted.
const QString moneyPattern = QStringLiteral("### ### ##0.00    ");

// Band heights in layout units. A grouped column's own heading starts below the 7-high group
// heading, so it gets 23 - 7 = 16; an ungrouped column's heading gets the full 23. The number row
// sits under all of them, making the column header 23 + 5 = 28 high.
constexpr qreal groupHeadingHeight = 7;
constexpr qreal headingHeight = 23;
constexpr qreal columnNumberHeight = 5;
constexpr qreal lineHeight = 6;

ReportFont headingFont()
{
    return {.pointSize = 7};
}

// A column of the journal: its number on the unified form, its heading and what its lines show.
struct JournalColumn
{
    // Width on the shared grid; the nine widths total 277.
    qreal width;
    // The column's number on the form, printed in the number row under the headings; one column
    // carries two numbers ("10, 14").
    QString number;
    QString heading;
    // Field name read from the journal source for each detail line.
    QString field;
    // Money columns are right-aligned and formatted with moneyPattern.
    bool money = false;
};

const QList<JournalColumn> &journalColumns()
{
    // A column's position in this list is its index everywhere else. columnGroups refers to
    // columns by index, and addJournalLine left-aligns index 1 (the cashier's name). Reordering or
    // inserting a column means updating both.
    static const QList<JournalColumn> columns{
        {22, QStringLiteral("1"), QStringLiteral("Дата (смена)"), QStringLiteral("ZDay")},
        {48, QStringLiteral("3"), QStringLiteral("Фамилия, имя, отчество кассира"),
         QStringLiteral("OperFIO")},
        {36, QStringLiteral("4"),
         QStringLiteral("Порядковый номер контрольного счетчика (отчета фискальной памяти на "
                        "конец рабочего дня (смены))"),
         QStringLiteral("NZ")},
        {30, QStringLiteral("6"), QStringLiteral("Нач.смены сумма, руб, коп."),
         QStringLiteral("NarPRODpred"), true},
        {30, QStringLiteral("9"), QStringLiteral("Кон.смены сумма, руб, коп."),
         QStringLiteral("NarPROD"), true},
        {29, QStringLiteral("10, 14"),
         QStringLiteral("сумма выручки за рабочий день (смену) руб, коп. (9)-(6)"),
         QStringLiteral("SumProd"), true},
        {26, QStringLiteral("11"), QStringLiteral("Наличными сумма, руб, коп."),
         QStringLiteral("NalProd"), true},
        {26, QStringLiteral("13"), QStringLiteral("по документам сумма, руб, коп."),
         QStringLiteral("KredProd"), true},
        {30, QStringLiteral("15"),
         QStringLiteral("Сумма денег, возвращенная покупателям (клиентам) по неиспользованным "
                        "кассовым чекам, руб. коп."),
         QStringLiteral("SumVozvrat"), true},
    };
    return columns;
}

// Headings over two neighbouring columns.
struct ColumnGroup
{
    // Inclusive indices into journalColumns: {3, 4} spans NarPRODpred and NarPROD, and {6, 7}
    // spans NalProd and KredProd.
    int first;
    int last;
    QString heading;
};

const QList<ColumnGroup> columnGroups{
    {3, 4, QStringLiteral("Показания суммирующих денежных счетчиков")},
    {6, 7, QStringLiteral("Сдано")},
};

// Linear search returning the first group whose range holds the column, or nullptr when no group
// does. addColumnHeadings uses the result only to decide whether a column's heading starts below a
// group heading.
const ColumnGroup *groupOf(int column)
{
    for (const ColumnGroup &group : columnGroups) {
        if (column >= group.first && column <= group.last)
            return &group;
    }
    return nullptr;
}

// Rebuilt from the column widths on every call, so the heading cells and the detail cells always
// share the same x positions and widths.
FormGrid journalTable()
{
    QList<qreal> widths;
    for (const JournalColumn &column : journalColumns())
        widths << column.width;
    return FormGrid(widths);
}

// The band is 11 high. The bold title fills 0–4 across the full width, and the row at 5–9 is split
// in half: the station's FilialAZS on the left and the register-line caption right-aligned on the
// right.
void addJournalHeading(ReportBand &band, qreal width)
{
    const ReportFont font{.pointSize = 8};
    band.height = 11;
    band.items << ReportItem::text({0, 0, width, 4},
                                   QStringLiteral("ЖУРНАЛ КАССИРА-ОПЕРАЦИОНИСТА (Унифицированная "
                                                  "форма № КМ-4)"))
                      .withFont({.pointSize = 8, .bold = true})
                      .withAlignment(Qt::AlignCenter)
               << ReportItem::field({0, 5, width / 2, 4}, FormSource::requisites,
                                    QStringLiteral("FilialAZS"))
                      .withFont(font)
               << ReportItem::caption({width / 2, 5, width / 2, 4}, registerLineCaption)
                      .withFont(font)
                      .withAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void addColumnHeadings(ReportBand &band)
{
    const FormGrid table = journalTable();
    const QList<JournalColumn> &columns = journalColumns();
    for (const ColumnGroup &group : columnGroups) {
        // A group heading spans last - first + 1 columns. For example, {3, 4} covers columns 3 and
        // 4, with widths 30 + 30 = 60.
        band.items << tableCell(table.cell(group.first, 0, groupHeadingHeight, group.last - group.first + 1),
                                FixedText{group.heading}, Qt::AlignCenter, headingFont())
                          .withWordWrap();
    }
    for (int i = 0; i < columns.size(); ++i) {
        // Grouped columns start their own heading below the group heading, at 7; the others start
        // at 0.
        const qreal top = groupOf(i) ? groupHeadingHeight : 0;
        band.items << tableCell(table.cell(i, top, headingHeight - top),
                                FixedText{columns[i].heading}, Qt::AlignCenter, headingFont())
                          .withWordWrap()
                   << tableCell(table.cell(i, headingHeight, columnNumberHeight),
                                FixedText{columns[i].number}, Qt::AlignCenter, headingFont());
    }
    // Set after all cells are placed, so it matches the lowest cell: the number row ends at 23 +
    // 5.
    band.height = headingHeight + columnNumberHeight;
}

void addJournalLine(ReportBand &band)
{
    const FormGrid table = journalTable();
    const QList<JournalColumn> &columns = journalColumns();
    // Binding the band to the journal source makes it repeat once per row; each cell reads its
    // field from the current row.
    band.source = FormSource::journal;
    band.height = lineHeight;
    for (int i = 0; i < columns.size(); ++i) {
        const JournalColumn &column = columns[i];
        // Money columns are right-aligned, column 1 (the cashier's name) is left-aligned and the
        // rest are centred.
        const Qt::Alignment alignment = column.money ? Qt::AlignRight | Qt::AlignVCenter
                                        : i == 1    ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignCenter;
        band.items << tableCell(table.cell(i, 0, lineHeight),
                                DataField{FormSource::journal, column.field,
                                          column.money ? moneyPattern : QString()},
                                alignment);
    }
}

// "за период с ____ по ____ ____ года", centred.
void addPeriodLine(QList<ReportItem> &items, qreal top, qreal width)
{
    // Bottom alignment keeps the fixed words on the same baseline as the underlined caption cells
    // between them.
    const ReportFont font{.pointSize = 11};
    const Qt::Alignment bottom = Qt::AlignHCenter | Qt::AlignBottom;
    // Fixed words, the cells a period fills in (captions), and a gap.
    struct Part
    {
        // Fixed words fill parts that have text, and caption cells fill parts that have a caption
        // name. The 2-wide part has neither and only moves x along.
        qreal width;
        QString text;
        QString caption = {};
    };
    const QList<Part> parts{{24, QStringLiteral("за период с")},
                            {40, {}, periodFromCaption},
                            {8, QStringLiteral("по")},
                            {40, {}, periodToCaption},
                            {2, {}},
                            {16, {}, periodYearCaption},
                            {12, QStringLiteral("года")}};
    // The part widths total 24 + 40 + 8 + 40 + 2 + 16 + 12 = 142. With a width of 277, for
    // example, the line starts at (277 - 142) / 2 = 67.5.
    qreal total = 0;
    for (const Part &part : parts)
        total += part.width;
    qreal x = (width - total) / 2;
    for (const Part &part : parts) {
        const QRectF rect(x, top, part.width, 6);
        if (!part.text.isEmpty()) {
            items << ReportItem::text(rect, part.text).withFont(font).withAlignment(bottom);
        } else if (!part.caption.isEmpty()) {
            // The bottom frame draws the line the period's texts sit on; it shows even when the
            // caption is never set, as on mKM4TLClick's page.
            items << ReportItem::caption(rect, part.caption)
                         .withFont(font)
                         .withAlignment(bottom)
                         .withFrame(FrameSide::Bottom);
        }
        x += part.width;
    }
}

// "KKM № …, Рег. …" of the Z-report opened, nothing without one.
void writeRegisterLine(ReportLayout &layout, const Query &zActive)
{
    // Without a Z-report, the caption is never set.
    if (zActive.isEmpty())
        return;
    layout.setCaption(registerLineCaption,
                      QStringLiteral("KKM № %1, Рег. %2")
                          .arg(zActive.field(QStringLiteral("nproizv")).asString(),
                               zActive.field(QStringLiteral("nreg")).asString()));
}

// «1 января», with the year where the period's end falls in another one.
QString dayAndMonth(const QDate &date, bool withYear)
{
    // Day 5 of month 3 gives "5 " followed by monthGenitive(3); with withYear, " <year> г." is
    // appended.
    const QString text = QStringLiteral("%1 %2").arg(date.day()).arg(monthGenitive(date.month()));
    return withYear ? QStringLiteral("%1 %2 г.").arg(text).arg(date.year()) : text;
}

} // namespace

ReportLayout qrKM4()
{
    ReportLayout layout(QPageLayout::Landscape);
    // The heading spans the printable width of the landscape page, while the columns span their
    // own fixed total of 277.
    addJournalHeading(layout.band(BandKind::PageHeader), layout.page().printableArea().width());
    addColumnHeadings(layout.band(BandKind::ColumnHeader));
    addJournalLine(layout.band(BandKind::Detail));
    letTextsShrink(layout);
    return layout;
}

ReportLayout qrKM4TL()
{
    ReportLayout layout(QPageLayout::Landscape);
    const qreal width = layout.page().printableArea().width();
    ReportBand &title = layout.band(BandKind::Title);
    // These lambdas turn a column name into a data field of the station, requisites or active
    // Z-report source. The "Кассир" and "Вид операции" rows get an empty FixedText and print
    // blank.
    auto station = [](const char *column) -> ItemContent {
        return DataField{FormSource::station, QString::fromLatin1(column), {}};
    };
    auto requisite = [](const char *column) -> ItemContent {
        return DataField{FormSource::requisites, QString::fromLatin1(column), {}};
    };
    auto zReport = [](const char *column) -> ItemContent {
        return DataField{FormSource::zActive, QString::fromLatin1(column), {}};
    };
    const UnifiedFormHeader header{
        QStringLiteral("КМ-4"),
        FormSeries::KM,
        QStringLiteral("0330104"),
        {{QStringLiteral("по ОКПО"), station("OKPO")},
         {QStringLiteral("ИНН"), station("INN")},
         {QStringLiteral("Вид деятельности по ОКПД"), station("OKDP")},
         {QStringLiteral("номер производителя"), zReport("nproizv")},
         {QStringLiteral("регистрационный"), zReport("nreg")},
         {QStringLiteral("Кассир"), FixedText{}},
         {QStringLiteral("Вид операции"), FixedText{}}},
        {{{}, station("nazvRBE"), QStringLiteral("(организация, адрес, номер телефона)")},
         {{}, requisite("AdrTel"), {}},
         {{}, requisite("FilialAZS"), QStringLiteral("(структурное подразделение)")},
         {QStringLiteral("Контрольно-\nкассовая машина"), zReport("KKMNazv"),
          QStringLiteral("(модель (класс, тип, марка))")},
         {QStringLiteral("Прикладная программа"), requisite("SoftName"),
          QStringLiteral("(наименование)")}}};
    // The returned value is used as the y below the header; the form's large title starts 30
    // further down.
    qreal y = addUnifiedFormHeader(title.items, header, width) + 30;

    title.items << ReportItem::text({0, y, width, 14}, QStringLiteral("Ж У Р Н А Л"))
                       .withFont({.pointSize = 26, .bold = true})
                       .withAlignment(Qt::AlignCenter);
    y += 14;
    title.items << ReportItem::text({0, y, width, 9}, QStringLiteral("КАССИРА-ОПЕРАЦИОНИСТА"))
                       .withFont({.pointSize = 16, .bold = true})
                       .withAlignment(Qt::AlignCenter);
    // The 9-high subtitle plus this 14 step leaves a 5-unit gap before the period line.
    y += 14;
    addPeriodLine(title.items, y, width);
    y += 30;

    constexpr qreal responsibleWidth = 70, nameWidth = 90;
    // Centres the 70-wide label and the 90-wide hinted name field as one 160-wide pair.
    const qreal left = (width - responsibleWidth - nameWidth) / 2;
    title.items << ReportItem::text({left, y, responsibleWidth, 5},
                                    QStringLiteral("лицо, ответственное за ведение журнала"))
                       .withFont(formBodyFont())
                       .withAlignment(Qt::AlignLeft | Qt::AlignBottom);
    addHintedField(title.items, {left + responsibleWidth, y, nameWidth, 5},
                   FixedText{QStringLiteral("оператор-кассир")},
                   QStringLiteral("(фамилия, имя, отчество)"));
    // The band ends 8 below the last row's top, which leaves room for the 5-high field and the
    // hint under it.
    title.height = y + 8;
    letTextsShrink(layout);
    return layout;
}

ReportLayout btnKM4Click(DocumentContext &context)
{
    TfDM &dm = context.dm;
    // Requisites and the active Z-report must be open first: the journal's parameter and the
    // register line both come from adoqZActive.
    openRequisites(dm);
    openZActive(context);
    const Query &zActive = dm.adoqZActive;
    Query &journal = dm.adoqZKM4;
    // The journal is closed before the parameter changes, so that open() runs the query again with
    // the new register id. Without a Z-report, the parameter is a null QVariant.
    journal.close();
    journal.setParam(QStringLiteral("idkkm"),
                     zActive.isEmpty() ? QVariant() : zActive.field(QStringLiteral("idKKM")).value());
    journal.open();

    ReportLayout layout = qrKM4();
    bindFormSources(layout, dm);
    writeRegisterLine(layout, zActive);
    return layout;
}

ReportLayout journalOfRows(DocumentContext &context, const Dataset &rows)
{
    ReportLayout layout = qrKM4();
    bindFormSources(layout, context.dm);
    // This replaces the journal source that bindFormSources set with the given rows. The layout
    // keeps a pointer to rows, so the dataset must outlive every use of the layout.
    layout.setSource(FormSource::journal, std::make_shared<DatasetRowSource>(&rows));
    writeRegisterLine(layout, context.dm.adoqZActive);
    return layout;
}

ReportLayout journalTitleOfPeriod(DocumentContext &context, const QDate &from, const QDate &to)
{
    ReportLayout layout = qrKM4TL();
    bindFormSources(layout, context.dm);
    // The start date carries its own year only when the period spans two years. The end's year
    // always goes into the periodYear cell, so it is never written twice. For example, from 28 of
    // month 12 to 3 of month 1 of the next year, only the start shows a year.
    const bool oneYear = from.year() == to.year();
    layout.setCaption(periodFromCaption, dayAndMonth(from, !oneYear));
    layout.setCaption(periodToCaption, dayAndMonth(to, false));
    layout.setCaption(periodYearCaption, QString::number(to.year()));
    return layout;
}

ReportLayout mKM4TLClick(DocumentContext &context)
{
    // Uses the requisites already opened rather than reopening them. No captions are set, so the
    // period cells print only their underline.
    useOpenedRequisites(context.dm);
    ReportLayout layout = qrKM4TL();
    bindFormSources(layout, context.dm);
    return layout;
}

const QList<DocumentCommand> &journalDocuments()
{
    // Built once on first call and returned by reference; each entry gives the command name, its
    // label and the function that prepares the layout.
    static const QList<DocumentCommand> commands{
        {QStringLiteral("km4"), QStringLiteral("КМ4 ЖУРН.КАС-ОП"), btnKM4Click, {}, QStringLiteral("КМ-4")},
        {QStringLiteral("km4-title"), QStringLiteral("КМ4 (тит.лист)"), mKM4TLClick},
    };
    return commands;
}
