#include "platform/report/preparedreport.h"

#include <QTest>

namespace {

const ReportFont bodyFont{.pointSize = 10};
const QString longName = QStringLiteral("Общество с ограниченной ответственностью «Северная звезда»");

// The width in millimetres the text takes on one line in the font at the given size.
qreal oneLineWidth(const QString &text, qreal pointSize = bodyFont.pointSize)
{
    ReportFont font = bodyFont;
    font.pointSize = pointSize;
    return printedTextSize(text, font.toQFont(), 0).width();
}

// The height in millimetres of so many lines at 10 pt.
qreal linesHeight(int lines)
{
    const QString text = QStringList(lines, QStringLiteral("Ж")).join(QLatin1Char('\n'));
    return printedTextSize(text, bodyFont.toQFont(), 0).height();
}

// A cell whose room for text is the given share of the text's width on one line.
qreal cellWidthFor(const QString &text, qreal share)
{
    return oneLineWidth(text) * share + 2 * reportTextPadding;
}

// A title band of 40 mm holding the item; a page-level item sits on the page instead.
PreparedReport layOut(const ReportItem &item, bool onPage = false)
{
    ReportLayout layout;
    if (onPage) {
        layout.pageItems().append(item);
    } else {
        layout.band(BandKind::Title).height = 40;
        layout.band(BandKind::Title).items.append(item);
    }
    return prepareReport(layout);
}

PreparedItem laidOut(const ReportItem &item)
{
    return layOut(item).pages.value(0).items.value(0);
}

ReportItem figureField(const QRectF &rect)
{
    return ReportItem::field(rect, QStringLiteral("rows"), QStringLiteral("n"),
                             QStringLiteral("### ### ##0.00"));
}

// The item in a title band, its data field reading the value.
PreparedItem laidOut(const ReportItem &item, const QVariant &value)
{
    ReportLayout layout;
    auto rows = std::make_shared<MemoryRowSource>(QStringList{QStringLiteral("n")});
    rows->appendRow({value});
    layout.setSource(QStringLiteral("rows"), rows);
    layout.band(BandKind::Title).height = 40;
    layout.band(BandKind::Title).items.append(item);
    return prepareReport(layout).pages.value(0).items.value(0);
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void itemsThatDoNotFitAreListed_data()
    {
        QTest::addColumn<ReportItem>("item");
        QTest::addColumn<bool>("onPage");
        QTest::addColumn<QRectF>("rect"); // on the paper
        QTest::addColumn<QList<Overflow>>("kinds");
        const QString text = QStringLiteral("Итого за смену");
        const qreal fitting = cellWidthFor(text, 1.1);
        const qreal narrow = cellWidthFor(text, 0.9);

        QTest::newRow("fits") << ReportItem::text({0, 0, fitting, 5}, text).withFont(bodyFont)
                              << false << QRectF(10, 10, fitting, 5) << QList<Overflow>{};
        QTest::newRow("too wide on one line")
            << ReportItem::text({0, 0, narrow, 5}, text).withFont(bodyFont) << false
            << QRectF(10, 10, narrow, 5) << QList<Overflow>{Overflow::TooWide};
        QTest::newRow("wrapped: fits on two lines")
            << ReportItem::text({0, 0, narrow, linesHeight(2) + 0.1}, text)
                   .withFont(bodyFont)
                   .withWordWrap()
            << false << QRectF(10, 10, narrow, linesHeight(2) + 0.1) << QList<Overflow>{};
        QTest::newRow("wrapped: too tall")
            << ReportItem::text({0, 0, narrow, 5}, text).withFont(bodyFont).withWordWrap() << false
            << QRectF(10, 10, narrow, 5) << QList<Overflow>{Overflow::TooTall};
        QTest::newRow("wrapped: a word longer than the line")
            << ReportItem::text({0, 0, 10, 20}, QStringLiteral("770123456789012"))
                   .withFont(bodyFont)
                   .withWordWrap()
            << false << QRectF(10, 10, 10, 20) << QList<Overflow>{Overflow::TooWide};
        QTest::newRow("two lines in a one-line cell")
            << ReportItem::text({0, 0, fitting, linesHeight(1) + 0.1}, "Итого\nза смену")
                   .withFont(bodyFont)
            << false << QRectF(10, 10, fitting, linesHeight(1) + 0.1)
            << QList<Overflow>{Overflow::TooTall};
        QTest::newRow("past the right margin")
            << ReportItem::text({185, 0, fitting, 5}, text).withFont(bodyFont) << false
            << QRectF(195, 10, fitting, 5) << QList<Overflow>{Overflow::OutsidePrintableArea};
        QTest::newRow("page item in the bottom margin")
            << ReportItem::text({0, 274, fitting, 5}, text).withFont(bodyFont) << true
            << QRectF(10, 284, fitting, 5) << QList<Overflow>{Overflow::OutsidePrintableArea};
        QTest::newRow("empty cell past the left margin")
            << ReportItem::cell({-2, 0, 10, 5}, allSides) << false << QRectF(8, 10, 10, 5)
            << QList<Overflow>{Overflow::OutsidePrintableArea};
        QTest::newRow("too wide and past the margin")
            << ReportItem::text({185, 0, narrow, 5}, text).withFont(bodyFont) << false
            << QRectF(195, 10, narrow, 5)
            << QList<Overflow>{Overflow::TooWide, Overflow::OutsidePrintableArea};

        // "20" of a date line in a cell wider than the mark but not by both paddings: centred
        // without side lines it stays between the cell's edges; against a side line, or starting
        // at the padding, it does not.
        const QString mark = QStringLiteral("20");
        const qreal markCell = oneLineWidth(mark) + reportTextPadding;
        const ReportItem centredMark = ReportItem::text({0, 0, markCell, 5}, mark)
                                           .withFont(bodyFont)
                                           .withAlignment(Qt::AlignCenter);
        QTest::newRow("centred mark in the padding")
            << centredMark << false << QRectF(10, 10, markCell, 5) << QList<Overflow>{};
        QTest::newRow("centred mark, underlined")
            << centredMark.withFrame(FrameSide::Bottom) << false << QRectF(10, 10, markCell, 5)
            << QList<Overflow>{};
        QTest::newRow("centred mark between side lines")
            << centredMark.withFrame(allSides) << false << QRectF(10, 10, markCell, 5)
            << QList<Overflow>{Overflow::TooWide};
        QTest::newRow("left-aligned mark")
            << centredMark.withAlignment(Qt::AlignLeft | Qt::AlignVCenter) << false
            << QRectF(10, 10, markCell, 5) << QList<Overflow>{Overflow::TooWide};
        QTest::newRow("centred mark wider than its cell")
            << ReportItem::text({0, 0, oneLineWidth(mark) - 0.2, 5}, mark)
                   .withFont(bodyFont)
                   .withAlignment(Qt::AlignCenter)
            << false << QRectF(10, 10, oneLineWidth(mark) - 0.2, 5)
            << QList<Overflow>{Overflow::TooWide};
    }
    void itemsThatDoNotFitAreListed()
    {
        QFETCH(ReportItem, item);
        QFETCH(bool, onPage);
        QFETCH(QRectF, rect);
        QFETCH(QList<Overflow>, kinds);
        const PreparedReport report = layOut(item, onPage);
        const QString text = report.pages.value(0).items.value(0).text;
        QList<ReportOverflow> expected;
        for (Overflow kind : kinds)
            expected.append({0, 0, rect, text, kind});
        QCOMPARE(report.overflows(), expected);
    }

    void shrinkToFitStopsAtItsFloor_data()
    {
        QTest::addColumn<qreal>("share");     // of the text's width at 10 pt that the cell holds
        QTest::addColumn<qreal>("floor");
        QTest::addColumn<qreal>("lowest");    // the font's size lies in [lowest, highest]
        QTest::addColumn<qreal>("highest");
        QTest::addColumn<bool>("listed");

        QTest::newRow("fits: the font stays") << 1.05 << 6.0 << 10.0 << 10.0 << false;
        QTest::newRow("shrinks to fit") << 0.8 << 6.0 << 7.8 << 8.0 << false;
        QTest::newRow("at the floor: listed") << 0.5 << 7.0 << 7.0 << 7.0 << true;
        QTest::newRow("no floor: does not shrink") << 0.8 << 0.0 << 10.0 << 10.0 << true;
    }
    void shrinkToFitStopsAtItsFloor()
    {
        QFETCH(qreal, share);
        QFETCH(qreal, floor);
        QFETCH(qreal, lowest);
        QFETCH(qreal, highest);
        QFETCH(bool, listed);
        const qreal width = cellWidthFor(longName, share);
        const PreparedReport report = layOut(
            ReportItem::text({0, 0, width, 6}, longName).withFont(bodyFont).withShrinkToFit(floor));
        const PreparedItem item = report.pages.value(0).items.value(0);
        QVERIFY2(item.style.font.pointSize >= lowest && item.style.font.pointSize <= highest,
                 qPrintable(QString::number(item.style.font.pointSize)));
        QCOMPARE(report.overflows().size(), listed ? 1 : 0);
        QCOMPARE(item.overflows, listed ? Overflows(Overflow::TooWide) : Overflows());
        QCOMPARE(oneLineWidth(longName, item.style.font.pointSize) <= width - 2 * reportTextPadding,
                 !listed);
    }

    void shrinksBeforeItWraps()
    {
        const QString text = QStringLiteral("Подпись лица, ответственного за проведение расчётов");
        const qreal width = cellWidthFor(text, 1 / 2.6); // 2.6 lines' worth at 10 pt
        const qreal height = linesHeight(2) + 0.1;
        const ReportItem item
            = ReportItem::text({0, 0, width, height}, text).withFont(bodyFont).withWordWrap();

        // Without a floor it wraps at its own size onto three lines and is too tall.
        QCOMPARE(laidOut(item).overflows, Overflows(Overflow::TooTall));
        // With one, it does not fit one line even at the floor, and wraps onto two at a size
        // between the floor and its own.
        const PreparedItem shrunk = laidOut(item.withShrinkToFit(5));
        QCOMPARE(shrunk.overflows, Overflows());
        QVERIFY(shrunk.style.wordWrap);
        QVERIFY(shrunk.style.font.pointSize > 5 && shrunk.style.font.pointSize < 10);
        QVERIFY(oneLineWidth(text, shrunk.style.font.pointSize) > width - 2 * reportTextPadding);

        // A heading laid out to wrap that fits on its lines keeps its size, though it would
        // fit on one line at the floor.
        const PreparedItem heading = laidOut(
            ReportItem::text({0, 0, width, linesHeight(3) + 0.1}, text)
                .withFont(bodyFont)
                .withWordWrap()
                .withShrinkToFit(3));
        QCOMPARE(heading.overflows, Overflows());
        QCOMPARE(heading.style.font.pointSize, bodyFont.pointSize);
        QVERIFY(heading.style.wordWrap);

        // Shrunk onto one line, it prints unwrapped: the painter, measuring a hair wider than
        // the fitting did, would break it into two lines that the cell cannot hold.
        const PreparedItem oneLine = laidOut(
            ReportItem::text({0, 0, cellWidthFor(text, 0.8), 5}, text)
                .withFont(bodyFont)
                .withWordWrap()
                .withShrinkToFit(5));
        QCOMPARE(oneLine.overflows, Overflows());
        QVERIFY(oneLine.style.font.pointSize < bodyFont.pointSize);
        QVERIFY(!oneLine.style.wordWrap);
    }

    void figureIsNeverBrokenOverLines_data()
    {
        QTest::addColumn<ReportItem>("item");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<Overflows>("overflows");
        // A counter of a register that has run for years, in a 20 mm column.
        const QVariant counter = 999999999.99;
        const QRectF cell(0, 0, 20, 9);
        const ReportItem field = figureField(cell).withFont(bodyFont).withWordWrap();
        const ReportItem marked
            = ReportItem::text(cell, QStringLiteral("999 999 999,99")).withFont(bodyFont).withWordWrap();

        QTest::newRow("patterned field, no floor: listed")
            << field << counter << false << Overflows(Overflow::TooWide);
        QTest::newRow("patterned field shrinks") << field.withShrinkToFit(6) << counter << true
                                                 << Overflows();
        QTest::newRow("patterned field at its floor: listed")
            << field.withShrinkToFit(9) << counter << true << Overflows(Overflow::TooWide);
        QTest::newRow("marked figure: listed")
            << marked.asFigure() << QVariant() << false << Overflows(Overflow::TooWide);
        QTest::newRow("plain text wraps") << marked << QVariant() << false << Overflows();
    }
    void figureIsNeverBrokenOverLines()
    {
        QFETCH(ReportItem, item);
        QFETCH(QVariant, value);
        QFETCH(bool, shrunk);
        QFETCH(Overflows, overflows);
        const PreparedItem prepared = laidOut(item, value);
        QCOMPARE(prepared.text.count(QLatin1Char(' ')), 2);
        QCOMPARE(prepared.style.wordWrap, !item.isFigure());
        QCOMPARE(prepared.style.font.pointSize < bodyFont.pointSize, shrunk);
        QCOMPARE(prepared.overflows, overflows);
    }

    void growingCellMakesItsBandTaller()
    {
        const QString rows = QStringLiteral("rows");
        ReportLayout layout;
        layout.band(BandKind::Detail)
            = {6,
               rows,
               {ReportItem::field({0, 0, 30, 6}, rows, QStringLiteral("name"))
                    .withFont(bodyFont)
                    .withWordWrap()
                    .withGrowingBand()
                    .withFrame(allSides),
                ReportItem::field({30, 0, 20, 6}, rows, QStringLiteral("n"))
                    .withFont(bodyFont)
                    .withFrame(allSides),
                ReportItem::text({50, 0, 10, 3}, QStringLiteral("м")).withFont({.pointSize = 6})}};
        layout.band(BandKind::Summary)
            = {6, {}, {ReportItem::text({0, 0, 50, 6}, QStringLiteral("Итого"))}};
        auto source = std::make_shared<MemoryRowSource>(
            QStringList{QStringLiteral("name"), QStringLiteral("n")});
        source->appendRow({QStringLiteral("Иванова"), 1});
        source->appendRow({QStringLiteral("Иванова Мария Петровна, старший кассир смены"), 2});
        source->appendRow({QStringLiteral("Петрова"), 3});
        layout.setSource(rows, source);

        const PreparedReport report = prepareReport(layout);
        QCOMPARE(report.overflows(), QList<ReportOverflow>());
        const QList<PreparedItem> items = report.pages.value(0).items;
        QCOMPARE(items.size(), 10);
        // The short names keep the band's height.
        QCOMPARE(items.at(0).rect, QRectF(10, 10, 30, 6));
        QCOMPARE(items.at(1).rect, QRectF(40, 10, 20, 6));
        // The long name wraps onto three lines or more; its row's cells reaching the band's
        // bottom grow with it, the small mark at the top does not.
        const qreal grown = items.at(3).rect.height();
        QVERIFY2(grown >= linesHeight(3) - 0.01, qPrintable(QString::number(grown)));
        QCOMPARE(items.at(3).rect, QRectF(10, 16, 30, grown));
        QCOMPARE(items.at(4).rect, QRectF(40, 16, 20, grown));
        QCOMPARE(items.at(5).rect, QRectF(60, 16, 10, 3));
        // The rows after it and the summary move down.
        QCOMPARE(items.at(6).rect, QRectF(10, 16 + grown, 30, 6));
        QCOMPARE(items.at(9).rect, QRectF(10, 22 + grown, 50, 6));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
