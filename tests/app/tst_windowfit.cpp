/*
 * Fills a demo station's database with values at their longest, opens the program's windows one
 * per row on a 1366×768 screen, and fails with one line per problem where a text shows cut or a
 * control cannot be reached. problemsOf walks a window's controls. It measures each kind's text
 * against the room its style gives that control, and reports a window that does not fit the
 * available screen, a control clipped by an ancestor, and a focusable control that is still out of
 * view after it takes the focus. Each test row builds its own LongStation, shows the main window
 * maximised, creates the window the row names and checks it. The modal folder browser is instead
 * checked from a zero-delay timer that fires inside its event loop.
 */
#include "app/aboutwindow.h"
#include "app/mainwindow.h"
#include "app/passwordwindow.h"
#include "app/program.h"
#include "db/datamodule.h"
#include "inkass/banknotcalc.h"
#include "inkass/inkasskvit.h"
#include "refdata/edfilialazs.h"
#include "refdata/edkkm.h"
#include "refdata/edpersonal.h"
#include "refunds/km3.h"
#include "support/station.h"
#include "zreport/korrakt.h"
#include "zreport/zotchet.h"

#include "platform/ui/canvasscrollarea.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/screenplace.h"
#include "platform/ui/messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Real words repeated up to a column's full length.
QString wordsOfLength(const QString &words, int length)
{
    QString text;
    while (text.size() < length)
        text += words + u' ';
    // Cutting at a space leaves trailing blanks that trimmed() drops, and the wide letter pads
    // them back, so the result always has exactly `length` characters: "ab" with length 3 gives
    // "ab ab " cut to "ab ", trimmed to "ab", padded to "abШ".
    return text.left(length).trimmed().leftJustified(length, u'Ш');
}

// 63 characters each, the full length of the name and position columns they fill.
const QString longName = wordsOfLength(QStringLiteral("Константинопольская-Щербакова Маргарита Вячеславовна"), 63);
const QString longPosition = wordsOfLength(QStringLiteral("Заместитель начальника управления по эксплуатации АЗС"), 63);
// LongStation stores its first 14 characters followed by the register's id, so a one-digit id
// restores the full 15 that the main-window row compares against.
const QString longSerial = QStringLiteral("987654321098765");
// The largest counter a register reaches in its years of work, with kopecks.
constexpr double largestCounter = 999999999.99;

// Drops the mnemonic markers so the text is measured as it is drawn, not with its ampersands.
QString displayed(const QAbstractButton *button)
{
    QString text = button->text();
    return text.remove(u'&');
}

// True only for the viewport itself, not for a scroll area's scroll bars or its other children.
bool isScrollViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The part of a control that its window shows: its rectangle cut by every ancestor's. A scroll
// area's viewport cuts only when `scrolledAway` counts: what lies beyond it is brought into view
// by scrolling.
QRect shownPart(const QWidget *control, const QWidget *window, bool scrolledAway)
{
    // Starts from the control's whole rectangle in window coordinates and narrows it by each
    // ancestor in turn: a 100×20 control inside an 80-wide panel keeps 80×20. On reaching a
    // viewport without `scrolledAway`, it returns before cutting by that viewport or anything
    // above it.
    QRect part(control->mapTo(window, QPoint(0, 0)), control->size());
    for (const QWidget *p = control->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (isScrollViewport(p) && !scrolledAway)
            return part;
        part &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    }
    return part & window->rect();
}

// Controls a window is made of; the parts of Qt's compound controls (a list's editor, a grid's
// header and scroll bars) are checked through their owner.
bool isControl(const QWidget *widget)
{
    // Any combo box or item view among the ancestors excludes the widget, so a list's line edit
    // and a grid's header never get reports of their own; listCut and gridCuts cover them instead.
    for (const QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractItemView *>(p))
            return false;
    }
    // A plain scroll area has no text measure in problemsOf and only gets the visible-area and
    // focus checks; item views also go through gridCuts.
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QGroupBox *>(widget);
}

// Shown on the window: not hidden, and not wholly outside the area a parent gives it (a panel
// collapsed over its last rows hides them so).
bool isShown(const QWidget *control, const QWidget *window)
{
    // A control of zero size, or one a parent clips entirely, has an empty shown part and is left
    // out.
    return control->isVisibleTo(window) && !shownPart(control, window, false).isEmpty();
}

QString nameOf(const QWidget *control)
{
    // Falls back to the class name, so unnamed controls still identify their kind in a report.
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                            : control->objectName();
}

// The width and height the text needs in the font of the control, one line per line break.
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    // The width is that of the widest line and the height is the line count times the font height,
    // so "ab\ncdef" needs the width of "cdef" and two line heights.
    const QStringList lines = text.split(u'\n');
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    return {width, int(lines.size()) * metrics.height()};
}

bool fits(const QSize &needed, const QRect &room)
{
    // Only the sizes are compared; the room's position plays no part.
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Why the control's text is cut, or an empty text when it shows whole.
QString labelCut(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    // The label's margin is removed from every side before the text is measured against what
    // remains.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    // Wrapped or rich text cannot be measured line by line, so the height it needs at the label's
    // current width is compared with the label's height, and only overflow below is reported.
    if (label->wordWrap() || label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        return label->heightForWidth(label->width()) > label->height() ? QStringLiteral("lines cut below")
                                                                       : QString();
    }
    return fits(textSize(label->fontMetrics(), label->text()), room) ? QString()
                                                                     : QStringLiteral("cut");
}

QString buttonCut(const QAbstractButton *button)
{
    const QString text = displayed(button);
    if (text.isEmpty())
        return {};
    // The style computes the contents rectangle from an option built like the button's own. Check
    // boxes and radio buttons have their own sub-elements, which leave the indicator out. A push
    // button with an icon also needs the icon's width plus 4 pixels of spacing, so a 16-pixel icon
    // adds 20.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int indicator = 0;
    if (button->inherits("QCheckBox"))
        contents = QStyle::SE_CheckBoxContents;
    else if (button->inherits("QRadioButton"))
        contents = QStyle::SE_RadioButtonContents;
    else if (!button->icon().isNull())
        indicator = button->iconSize().width() + 4;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    QSize needed = textSize(button->fontMetrics(), text);
    needed.rwidth() += indicator;
    return fits(needed, room) ? QString() : QStringLiteral("cut");
}

QString fieldCut(const QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    // The frame width goes into the option so the style's contents rectangle matches the frame
    // that is actually drawn.
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                                         : 0;
    const QMargins margins = field->textMargins();
    // The field keeps two pixels free on each side of its text.
    constexpr int sideMargin = 2;
    const QRect room = field->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                           .adjusted(margins.left() + sideMargin, margins.top(),
                                     -margins.right() - sideMargin, -margins.bottom());
    // displayText() is measured, so a password field is judged by its mask characters rather than
    // the stored text.
    return fits(textSize(field->fontMetrics(), field->displayText()), room) ? QString()
                                                                             : QStringLiteral("cut");
}

bool holdsWhole(const QVariant &toolTip, const QString &text)
{
    return toolTip.toString().contains(text);
}

// A list shows its choice in its field, or in the field beside its arrow. Where the window has no
// room for a name of full length, the list shows it whole as its tooltip.
QString listCut(const QComboBox *list)
{
    bool whole = true;
    if (list->isEditable()) {
        // An editable list is judged through its own line edit; any other list is judged against
        // the edit-field rectangle its style gives beside the arrow.
        whole = fieldCut(list->lineEdit()).isEmpty();
    } else {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.currentText = list->currentText();
        const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, list);
        whole = fits(textSize(list->fontMetrics(), list->currentText()), room);
    }
    // `||` binds tighter than `?:`, so a choice that shows whole, or one the tooltip holds, both
    // count as fitting.
    return whole || holdsWhole(list->toolTip(), list->currentText()) ? QString() : QStringLiteral("cut");
}

QString groupTitleCut(const QGroupBox *box)
{
    if (box->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    // The style places the title within the box; the title counts as cut when it is wider than
    // that place or the place runs past the box's right edge. A label rectangle starting at 8 with
    // width 95 in a 100-wide box ends at 102, which gives "title cut".
    const QRect room = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int needed = box->fontMetrics().horizontalAdvance(box->title());
    return needed <= room.width() && room.right() < box->width() ? QString() : QStringLiteral("title cut");
}

// The column titles and the values a grid shows cut, where no tooltip shows them whole.
QStringList gridCuts(const QAbstractItemView *grid)
{
    QStringList cuts;
    const auto *table = qobject_cast<const QTableView *>(grid);
    // Only table views with a model are examined; any other item view yields no cuts.
    if (!table || !table->model())
        return cuts;
    const QAbstractItemModel *model = table->model();
    const QHeaderView *header = table->horizontalHeader();
    // The header margin is counted on both sides and both above and below a title.
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The room an item view keeps on each side of a value.
    const int cellMargin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int width = header->sectionSize(column);
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const QSize needed = textSize(header->fontMetrics(), title) + QSize(2 * headerMargin, 2 * headerMargin);
        // Titles are checked only while the header is visible, against both the section's width
        // and the header's height.
        if (!header->isHidden() && (needed.width() > width || needed.height() > header->height())
            && !holdsWhole(model->headerData(column, Qt::Horizontal, Qt::ToolTipRole), title))
            cuts << QStringLiteral("column title «%1»: cut").arg(title);
        // Every row of the model is measured, not only those in view, because scrolling can bring
        // any of them into view.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, column);
            const QString value = cell.data().toString();
            if (textSize(table->fontMetrics(), value).width() + 2 * cellMargin > width
                && !holdsWhole(cell.data(Qt::ToolTipRole), value))
                cuts << QStringLiteral("value «%1» of column «%2»: cut").arg(value, title);
        }
    }
    return cuts;
}

// Every text the window shows cut, every shown control beyond its visible area, and every
// control that takes the focus without coming into view: one line each, naming the window, the
// control and its text.
QStringList problemsOf(QWidget *window)
{
    QStringList problems;
    // Each problem becomes one line, "window: control «text»: why", with the window's object name
    // first.
    const auto report = [&](const QWidget *control, const QString &text, const QString &why) {
        problems << QStringLiteral("%1: %2 «%3»: %4").arg(window->objectName(), nameOf(control), text, why);
    };

    // A maximised window is fitted to the screen, frame and all, by the window system; any other
    // needs room for its frame besides.
    const QRect available = window->screen()->availableGeometry();
    // frameAllowance adds to the size of a window that is not maximised, and the result is placed
    // at the window's position.
    const QRect whole = window->isMaximized() ? window->frameGeometry()
                                              : QRect(window->pos(), window->size() + frameAllowance(window));
    if (!available.contains(whole))
        report(window, window->windowTitle(),
               QStringLiteral("%1×%2 at %3,%4 with its frame, beyond the screen's %5×%6")
                   .arg(whole.width()).arg(whole.height()).arg(whole.x()).arg(whole.y())
                   .arg(available.width()).arg(available.height()));

    // Leaving a field may store it and rebuild what shows it.
    QList<QPointer<QWidget>> controls;
    // findChildren searches the whole tree; nested top-level windows are skipped and left to be
    // checked on their own.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isWindow() || !isControl(widget) || !isShown(widget, window))
            continue;
        controls << widget;
        const QRect full(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QString text;
        QString cut;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            text = label->text();
            cut = labelCut(label);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            text = displayed(button);
            cut = buttonCut(button);
        } else if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
            text = field->displayText();
            cut = fieldCut(field);
        } else if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
            text = list->currentText();
            cut = listCut(list);
        } else if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
            text = box->title();
            cut = groupTitleCut(box);
        } else if (const auto *grid = qobject_cast<const QAbstractItemView *>(widget)) {
            // A grid can give several cuts, each reported as its own line with no text, because
            // the cut line already names the value and column.
            for (const QString &cut : gridCuts(grid))
                report(widget, QString(), cut);
        }
        if (!cut.isEmpty())
            report(widget, text, cut);
        // Scroll viewports do not cut here, so only a control clipped by a fixed ancestor or by
        // the window's edge is reported.
        if (shownPart(widget, window, false) != full)
            report(widget, text, QStringLiteral("outside the window's visible area"));
    }

    // Focusing comes in a second pass because it may rebuild controls; QPointer drops any that
    // were deleted. Only enabled controls that accept tab focus are tried.
    for (const QPointer<QWidget> &control : std::as_const(controls)) {
        if (!control || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus))
            continue;
        control->setFocus(Qt::TabFocusReason);
        // Processing events lets a scroll area react to the focus change before the control is
        // measured. This time viewports do cut, so a control still scrolled away is reported.
        QCoreApplication::processEvents();
        const QRect full(control->mapTo(window, QPoint(0, 0)), control->size());
        if (shownPart(control, window, true) != full)
            report(control, QString(), QStringLiteral("not brought into view when it takes the focus"));
    }
    return problems;
}

// The test fails on false, so a window that never becomes active ends the row before anything is
// measured.
bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// The demo station with everything at its longest: requisites and names at their columns' full
// lengths, 15-character register numbers, a model name of 63 characters and an open shift whose
// registers have run for years.
class LongStation
{
public:
    // The statements must run in this order. The shift inserted into dovra comes before every
    // statement that picks it as max(idDOVRA), and inkass before the bags that pick max(idInkass).
    // The updates without a where clause set every row.
    LongStation()
    {
        QStringList requisites;
        const QList<std::pair<const char *, QString>> texts = {
            {"nazvRBE", wordsOfLength(QStringLiteral("Северо-Западное региональное управление"), 31)},
            {"FILIAL", wordsOfLength(QStringLiteral("Филиал Ленинградской области"), 31)},
            {"telRBE", wordsOfLength(QStringLiteral("+7 (812) 555-44-33, факс +7 (812) 555-44-34, доб. 4455"), 63)},
            {"adresRBE", wordsOfLength(QStringLiteral("188800, Ленинградская область, Выборгский район, "
                                                      "город Выборг, Ленинградское шоссе, дом 100, корпус 2"), 127)},
            {"OKPO", QStringLiteral("98765432")},
            {"INN", QStringLiteral("7801234567")},
            {"OKDP", QStringLiteral("5050000")},
            {"BANK", wordsOfLength(QStringLiteral("Северо-Западный банк публичного акционерного общества "
                                                  "Сбербанк России, Санкт-Петербург"), 100)},
            {"BIK", QStringLiteral("0440305653")},
            {"RSchet", QStringLiteral("4070281085500000012345678")},
            {"KSchet", QStringLiteral("3010181050000000065367890")},
            {"RUKFIO", longName},       {"RUKDOLJN", longPosition}, {"GLBUHFIO", longName},
            {"GLBUHDOLJN", longPosition}, {"UPRAVFIO", longName},   {"BUHGALTER", longName},
            {"DIREKTOR", longName},     {"UPRAVDOLJN", longPosition},
        };
        QHash<QString, QVariant> values;
        // Every column both names its parameter and binds it, giving "nazvRBE = :nazvRBE" and so
        // on.
        for (const auto &[column, text] : texts) {
            requisites << QStringLiteral("%1 = :%1").arg(QString::fromLatin1(column));
            values.insert(QString::fromLatin1(column), text);
        }
        station.run(QStringLiteral("update azsfilial set nAZS = 32767, ") + requisites.join(u','), values);
        station.run(QStringLiteral("update azsoper set OperatorFIO = :n where idOperator = 1"), {{"n", longName}});
        station.run(QStringLiteral("update azsoper set idOperSit = 2 where idOperator = 2"));
        station.run(QStringLiteral("update kkmnazv set KKMnazv = :n"), {{"n", wordsOfLength(QStringLiteral("ККМ ЭКР 2102К ПРО-Ф версия 04"), 63)}});
        // `||` appends each register's own id to the 14-character prefix, so every register gets
        // its own number.
        station.run(QStringLiteral("update kkm set NPROIZV = :s || idKKM, NREG = :s || idKKM"),
                    {{"s", longSerial.left(14)}});
        station.run(QStringLiteral("insert into dovra (DovraDate, DovraNBUKTS, idOperator, idOperator2, smLocked) "
                                   "values (:d, '9999999999', 1, 1, 0)"),
                    {{"d", QDateTime(QDate::currentDate(), QTime(0, 0))}});
        // The scaled counter is rounded to an integer: 999999999.99 × 10000 gives 9999999999900,
        // bound to every sum column below.
        const qint64 counter = qRound64(largestCounter * 10000);
        // Three registers, found by nKass 1 to 3, each get one Z report in the new shift.
        for (int kassa = 1; kassa <= 3; ++kassa) {
            station.run(QStringLiteral(
                            "insert into zotchet (idKKM, idDOVRA, NZ, idZSit, ZDOC, ZDate, NalProd, NalVozvrat, "
                            "KredProd, KredStorno, VNOS, VINOS, INKASS, SumKass, NarPROD, NSsit, SumKassNS, "
                            "NARPRODNS) select idKKM, (select max(idDOVRA) from dovra), 999999999, 1, "
                            "'999999999', :d, :c, :c, :c, :c, :c, :c, :c, :c, :c, 1, :c, :c from kkm "
                            "where nKass = :k"),
                        {{"d", QDateTime(QDate::currentDate(), QTime(23, 59))}, {"c", counter}, {"k", kassa}});
        }
        // Each Z report of the shift gets two refunds, one with nalbnal 0 and one with 1.
        for (int kind : {0, 1}) {
            station.run(QStringLiteral("insert into vozvrat (idz, nalbnal, NVCheka, SVCheka) select idZ, :kind, "
                                       "'9999999999', :c from zotchet where idDOVRA = (select max(idDOVRA) from dovra)"),
                        {{"kind", kind}, {"c", counter}});
        }
        station.run(QStringLiteral("insert into inkass (idDOVRA, InkassDate) select max(idDOVRA), :d from dovra"),
                    {{"d", QDateTime(QDate::currentDate(), QTime(0, 0))}});
        // As many bags as the view shows, each with the largest sum its field takes.
        for (int bag = 0; bag < TfMain::maxKvitBoxes; ++bag) {
            // Fourteen digits plus the last digit of the bag's index make 15-character bag
            // numbers.
            station.run(QStringLiteral("insert into inkasskvit (idInkass, SumkaN, SUMMA) select max(idInkass), :n, :c "
                                       "from inkass"),
                        {{"n", QStringLiteral("12345678901234%1").arg(bag % 10)}, {"c", qint64(99999999900)}});
        }
        station.main->FormActivate();
        // The acts exist from the schema's upgrade on.
        station.run(QStringLiteral("insert into zkorr (idZ, NAkt, nalKakBnal, BnalKakNal, vNalKakBnal, vBnalKakNal, "
                                   "korrInkass, korrVnos, nal) select idZ, '999999999999999', :c, :c, :c, :c, :c, "
                                   ":c, :c from zotchet where idDOVRA = (select max(idDOVRA) from dovra)"),
                    {{"c", counter}});
    }

    // The station provides the main window and data module that the test opens windows with.
    Station station;
    MessageRecorder messages;
};

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The program's font is applied to the whole application so that every measurement uses
        // the font the program runs with.
        QApplication::setFont(programFont());
        // The offscreen desk the test runs on is a station PC's.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    }

    // Each row's name is matched against the same strings in the test to choose the window to
    // open.
    void everyTextFitsAndEveryControlIsReached_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window : {"main window", "password entry", "password change", "requisites",
                                   "operators", "registers", "refund receipts", "correction act",
                                   "banknote calculator", "banknote calculator under the last bag", "about",
                                   "backup folder"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }

    void everyTextFitsAndEveryControlIsReached()
    {
        QFETCH(QString, window);
        // Each row builds its own station, so every window is checked against the same freshly
        // written data.
        LongStation desk;
        TfMain &main = *desk.station.main;
        TfDM *dm = desk.station.dm.get();
        main.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // The dialog is declared after the station, so it is destroyed first and leaves its
        // parent's child list before the station's main window goes.
        std::unique_ptr<QWidget> dialog;
        QWidget *shown = &main;
        if (window == "password entry" || window == "password change") {
            auto *password = new TfPWD(&main);
            dialog.reset(password);
            password->FormActivate();
            // The fixed height selects the entry or the change layout, and both status labels are
            // shown so that their texts are measured as well.
            password->setFixedHeight(window == "password entry" ? TfPWD::entryHeight : TfPWD::changeHeight);
            password->lblPWDcor->show();
            password->lblPWDeq->show();
        } else if (window == "requisites") {
            dialog = std::make_unique<TfEdFILIALAZS>(dm, &main);
        } else if (window == "operators") {
            dialog = std::make_unique<TfEdPersonal>(dm, &main);
        } else if (window == "registers") {
            dialog = std::make_unique<TfEdKKM>(dm, &main);
        } else if (window == "refund receipts") {
            auto *refunds = new TfKM3(dm, &main);
            dialog.reset(refunds);
            refunds->setContext(main.documentContext());
        } else if (window == "correction act") {
            // The correction act opens on the second register's panel and takes that panel's Z
            // report.
            auto *act = new TKorrAkt(main.kassPanels[1]);
            dialog.reset(act);
            act->setIdZ(main.kassPanels[1]->getIdZ());
        } else if (window == "banknote calculator") {
            dialog = std::make_unique<TfBanknotCalc>(dm, &main);
        } else if (window == "banknote calculator under the last bag") {
            auto *calculator = new TfBanknotCalc(dm, &main);
            dialog.reset(calculator);
            // The calculator is placed under the bag box at index kvitCount before it is shown.
            calculator->placeUnderBagBox(main.kvitBoxes[main.kvitCount]);
        } else if (window == "about") {
            dialog = std::make_unique<TfAbout>(&main);
        } else if (window == "backup folder") {
            TDirDialog folders;
            folders.TitleName = main.DirDialog1.TitleName;
            // The preset problem remains unless the timer finds the browser by its object name, so
            // a browser that never appears fails the row.
            QStringList problems{QStringLiteral("the folder browser was not shown")};
            // Execute() blocks in the browser's event loop; the timer posted before it fires
            // inside that loop, checks the browser and then rejects it so that Execute() returns.
            QTimer::singleShot(0, [&problems] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    auto *browser = qobject_cast<QDialog *>(top);
                    if (!browser || browser->objectName() != TDirDialog::browserName)
                        continue;
                    problems.clear();
                    if (QTest::qWaitForWindowExposed(browser))
                        problems = problemsOf(browser);
                    browser->reject();
                }
            });
            folders.Execute();
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            return;
        }
        if (dialog) {
            shown = dialog.get();
            QVERIFY(showActive(shown));
        }
        // The longest texts are on show, not only in the file.
        if (auto *act = qobject_cast<TKorrAkt *>(shown))
            QCOMPARE(act->Memo_nakt->text(), QStringLiteral("999999999999999"));
        if (auto *refunds = qobject_cast<TfKM3 *>(shown))
            QCOMPARE(refunds->dbgXVozvrat->model()->index(0, 0).data().toString(), QStringLiteral("9999999999"));
        if (shown == &main)
            QCOMPARE(main.kassPanels[1]->edit(QStringLiteral("SerKKM"))->text().size(), longSerial.size());
        const QStringList problems = problemsOf(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
