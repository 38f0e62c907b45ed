/*
 * Lays out the printed blocks of unified forms as report items in millimetres: the form-name lines
 * and code column of the header, labelled requisite fields with small hints under them, signature
 * and date lines, and a sum in words. Each add function appends items to the caller's list at a
 * given point and returns the height or width it took, so callers stack blocks by adding that to a
 * running coordinate. AmountInWordsLine puts named captions in with addTo, and fill, fillWithNoun
 * or fillBlank then write text into those captions by name. letTextsShrink works on a finished
 * layout and gives texts without a minimum size a floor to shrink to.
 */
#include "formblocks.h"

#include "documents/rubproc.h"
#include "platform/report/reportpainter.h"

namespace {

// A field is 5 tall with a 3-tall hint strip under it, so each hinted row takes 8.
constexpr qreal formLineHeight = 3;
constexpr qreal formLinesWidth = 70;
constexpr qreal codeCellWidth = 30;
constexpr qreal codeCellHeight = 5;
constexpr qreal codeColumnTop = 10;
constexpr qreal fieldHeight = 5;
constexpr qreal hintHeight = 3;
constexpr qreal labelWidth = 28;
constexpr qreal gap = 2;
constexpr qreal kopeckCellWidth = 10;
constexpr qreal kopeckTextWidth = 9;
constexpr qreal rubleMarkCellWidth = 9;
constexpr qreal rubleTextWidth = 8;

ReportItem contentItem(const QRectF &rect, const ItemContent &content, const ItemStyle &style)
{
    return ReportItem{rect, content, style};
}

ItemStyle smallStyle(Qt::Alignment alignment)
{
    ItemStyle style;
    style.font = formSmallFont();
    style.alignment = alignment;
    return style;
}

void addHint(QList<ReportItem> &items, const QRectF &above, const QString &hint)
{
    items.append(contentItem({above.left(), above.bottom(), above.width(), hintHeight},
                             FixedText{hint}, smallStyle(Qt::AlignHCenter | Qt::AlignTop)));
}

// The words of a number split where they reach the end of a line width wide: what fits, and
// the rest, each ending in a blank.
std::pair<QString, QString> splitWords(const QString &words, qreal width, const QFont &font)
{
    const QStringList tokens = words.split(u' ', Qt::SkipEmptyParts);
    QString first;
    qsizetype taken = 0;
    // Each word is measured together with what is already taken, so a first word wider than the
    // line leaves first empty; e.g. three words of which two fit give those two and the third,
    // each followed by a blank.
    while (taken < tokens.size() && printedTextWidth(first + tokens[taken], font) <= width)
        first += tokens[taken++] + u' ';
    const QStringList rest = tokens.mid(taken);
    return {first, rest.isEmpty() ? QString() : rest.join(u' ') + u' '};
}

} // namespace

void addHintedField(QList<ReportItem> &items, const QRectF &rect, const ItemContent &value,
                    const QString &hint, Qt::Alignment alignment)
{
    ItemStyle style;
    style.font = formBodyFont();
    style.alignment = alignment | Qt::AlignBottom;
    style.frame.sides = FrameSide::Bottom;
    // A long name or position that does not fit even in smaller print takes two lines.
    style.wordWrap = true;
    items.append(contentItem(rect, value, style));
    if (!hint.isEmpty())
        addHint(items, rect, hint);
}

ReportFont formSmallFont()
{
    ReportFont font;
    font.pointSize = 6.5;
    return font;
}

ReportFont formBodyFont()
{
    ReportFont font;
    font.pointSize = 9;
    return font;
}

void letTextsShrink(ReportLayout &layout)
{
    const auto letShrink = [](QList<ReportItem> &items) {
        for (ReportItem &item : items) {
            // Only items without a minimum of their own get one, and qMin keeps the floor from
            // rising above the item's own size.
            if (item.style.fit.minimumPointSize == 0)
                item.style.fit.minimumPointSize = qMin(formFontFloor, item.style.font.pointSize);
        }
    };
    // Every band kind and the page items are walked; items added after this call get no floor.
    for (int kind = 0; kind < bandKindCount; ++kind)
        letShrink(layout.band(BandKind(kind)).items);
    letShrink(layout.pageItems());
}

QString decreeLine(FormSeries series)
{
    return series == FormSeries::KM ? QStringLiteral("России от 25.12.98 № 132")
                                    : QStringLiteral("России от 18.08.98 № 88");
}

qreal addFormLines(QList<ReportItem> &items, const QString &formName, FormSeries series,
                   qreal width, qreal top)
{
    const QStringList formLines{QStringLiteral("Унифицированная форма № %1").arg(formName),
                                QStringLiteral("Утверждена Постановлением Госкомстата"),
                                decreeLine(series)};
    for (int i = 0; i < formLines.size(); ++i) {
        // Lines stack 3 apart at the right edge, 70 wide, so the three take 9.
        const QRectF rect(width - formLinesWidth, top + i * formLineHeight, formLinesWidth,
                          formLineHeight);
        items.append(contentItem(rect, FixedText{formLines[i]},
                                 smallStyle(Qt::AlignRight | Qt::AlignVCenter)));
    }
    return formLines.size() * formLineHeight;
}

qreal addUnifiedFormHeader(QList<ReportItem> &items, const UnifiedFormHeader &header,
                           qreal width, qreal top)
{
    qreal columnTop = top;
    if (header.formLines) {
        addFormLines(items, header.formName, header.series, width, top);
        // The code column starts 10 below top, clear of the 9 the form lines take.
        columnTop += codeColumnTop;
    }

    const qreal cellLeft = width - codeCellWidth;
    // Captions fill codeCaptionWidth to the left of the 30-wide code cells at the right edge.
    const qreal captionLeft = cellLeft - header.codeCaptionWidth;
    qreal y = columnTop;
    items.append(ReportItem::text({cellLeft, y, codeCellWidth, codeCellHeight}, QStringLiteral("Код"))
                     .withFont(formBodyFont())
                     .withAlignment(Qt::AlignCenter)
                     .withFrame(allSides));
    y += codeCellHeight;
    QList<CodeRow> rows{{QStringLiteral("Форма по ОКУД"), FixedText{header.okud}}};
    rows += header.codes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CodeRow &row = rows[i];
        ItemStyle cellStyle;
        cellStyle.font = formBodyFont();
        cellStyle.alignment = Qt::AlignCenter;
        cellStyle.frame.sides = allSides;
        cellStyle.wordWrap = true; // a cashier's long surname
        items.append(contentItem({cellLeft, y, codeCellWidth, codeCellHeight}, row.value, cellStyle));
        qreal groupWidth = 0;
        if (!row.group.isEmpty()) {
            // The group column is as wide as its text in small print, plus padding on both sides
            // and 1, and it shifts this row's caption right.
            groupWidth = printedTextWidth(row.group, formSmallFont().toQFont())
                         + 2 * reportTextPadding + 1;
            // Consecutive rows of one group share a caption as tall as the run, e.g. two rows give
            // one 10-tall caption; the same group after another one starts a new caption.
            if (i == 0 || rows[i - 1].group != row.group) {
                qsizetype runLength = 1;
                while (i + runLength < rows.size() && rows[i + runLength].group == row.group)
                    ++runLength;
                items.append(contentItem({captionLeft, y, groupWidth, runLength * codeCellHeight},
                                         FixedText{row.group},
                                         smallStyle(Qt::AlignLeft | Qt::AlignVCenter)));
            }
        }
        items.append(contentItem(
            {captionLeft + groupWidth, y, header.codeCaptionWidth - groupWidth - 1, codeCellHeight},
            FixedText{row.caption}, smallStyle(Qt::AlignRight | Qt::AlignVCenter)));
        y += codeCellHeight;
    }

    // Requisite lines fill the left part up to 2 before the captions and start level with the
    // first code row, below the "Код" cell.
    const qreal linesWidth = captionLeft - gap;
    const qreal linesBottom = columnTop + codeCellHeight
                              + addRequisiteLines(items, header.lines,
                                                  {0, columnTop + codeCellHeight}, linesWidth);
    // The taller column sets the height, e.g. with form lines and two codes from top 0 the code
    // column ends at 30: 10, then 5 each for "Код" and three rows.
    return qMax(y, linesBottom) - top;
}

qreal addRequisiteLines(QList<ReportItem> &items, const QList<RequisiteLine> &lines,
                        const QPointF &at, qreal width)
{
    qreal y = at.y();
    for (const RequisiteLine &line : lines) {
        qreal left = at.x();
        if (!line.label.isEmpty()) {
            items.append(ReportItem::text({left, y, labelWidth, fieldHeight}, line.label)
                             .withFont(formSmallFont())
                             .withAlignment(Qt::AlignLeft | Qt::AlignBottom));
            left += labelWidth;
        }
        // Two lines of body text need 8 mm; the hint follows the taller field.
        const qreal height = line.twoLines ? 2 * fieldHeight - 2 : fieldHeight;
        // The value item is appended before its hint, so its index is kept to reach it afterwards.
        const qsizetype valueIndex = items.size();
        addHintedField(items, {left, y, at.x() + width - left, height}, line.value, line.hint,
                       Qt::AlignLeft);
        // addHintedField always turns wrapping on; here only two-line fields keep it.
        items[valueIndex].style.wordWrap = line.twoLines;
        // Each line moves down by its field and a hint strip even without a hint, e.g. a plain and
        // a two-line row take 8 + 11 = 19.
        y += height + hintHeight;
    }
    return y - at.y();
}

qreal addSignatureLine(QList<ReportItem> &items, const SignatureLine &line, const QPointF &at)
{
    if (!line.role.isEmpty()) {
        ReportFont roleFont = formBodyFont();
        roleFont.bold = line.boldRole;
        items.append(ReportItem::text({at.x(), at.y(), line.roleWidth, fieldHeight}, line.role)
                         .withFont(roleFont)
                         .withAlignment(Qt::AlignLeft | Qt::AlignBottom));
    }
    // Position, signature and name start after roleWidth even when the role is empty, so lines
    // with equal roleWidth line up.
    qreal x = at.x() + line.roleWidth;
    if (line.position) {
        addHintedField(items, {x, at.y(), line.positionWidth, fieldHeight}, *line.position,
                       QStringLiteral("(должность)"));
        x += line.positionWidth + gap;
    }
    auto addSignature = [&] {
        addHintedField(items, {x, at.y(), line.signatureWidth, fieldHeight}, FixedText{},
                       QStringLiteral("(подпись)"));
        x += line.signatureWidth + gap;
    };
    auto addName = [&] {
        addHintedField(items, {x, at.y(), line.nameWidth, fieldHeight}, line.name,
                       QStringLiteral("(расшифровка подписи)"));
        x += line.nameWidth + gap;
    };
    if (line.nameBeforeSignature) {
        addName();
        addSignature();
    } else {
        addSignature();
        addName();
    }
    // The height is always one field and its hint, 8, whatever fields were added.
    return fieldHeight + hintHeight;
}

qreal addDateLine(QList<ReportItem> &items, const DateLine &date, const QPointF &at,
                  const ReportFont &font)
{
    constexpr qreal quoteWidth = 3;
    ItemStyle cellStyle;
    cellStyle.font = font;
    cellStyle.alignment = Qt::AlignCenter;
    cellStyle.frame.sides = FrameSide::Bottom;
    qreal x = at.x();
    auto addText = [&](const QString &text, qreal width) {
        items.append(ReportItem::text({x, at.y(), width, fieldHeight}, text)
                         .withFont(font)
                         .withAlignment(Qt::AlignCenter));
        x += width;
    };
    auto addCell = [&](const ItemContent &value, qreal width) {
        items.append(contentItem({x, at.y(), width, fieldHeight}, value, cellStyle));
        x += width;
    };
    addText(date.guillemets ? QStringLiteral("«") : QStringLiteral("\""), quoteWidth);
    addCell(date.day, 8);
    addText(date.guillemets ? QStringLiteral("»") : QStringLiteral("\""), quoteWidth);
    x += 1;
    addCell(date.month, 25);
    x += 1;
    // With a prefix the year's 12 is split 5 and 7, so both forms are 3 + 8 + 3 + 1 + 25 + 1 + 12
    // + 6 = 59 wide.
    if (date.yearPrefix.isEmpty()) {
        addCell(date.year, 12);
    } else {
        addText(date.yearPrefix, 5);
        addCell(date.year, 7);
    }
    addText(QStringLiteral("г."), 6);
    return x - at.x();
}

// Without a continuation the words, an optional ruble mark and the kopecks share one line rect.
AmountInWordsLine::AmountInWordsLine(const QRectF &rect, const QString &wordsCaption,
                                     const QString &kopeckCaption, const ReportFont &font)
    : m_rect(rect)
    , m_wordsCaption(wordsCaption)
    , m_kopeckCaption(kopeckCaption)
    , m_font(font)
{}

void AmountInWordsLine::setRubleMark(const QString &mark)
{
    m_rubleMark = mark;
}

void AmountInWordsLine::setHint(const QString &hint)
{
    m_hint = hint;
}

// Here the words run over two lines: the first rect holds only words, and the continuation's rect
// ends with "руб.", the kopecks and "коп.".
AmountInWordsLine::AmountInWordsLine(const QRectF &rect, const QString &wordsCaption,
                                     const WordsContinuation &continuation,
                                     const QString &kopeckCaption, const ReportFont &font)
    : AmountInWordsLine(rect, wordsCaption, kopeckCaption, font)
{
    m_continuation = continuation;
}

QRectF AmountInWordsLine::wordsRect() const
{
    if (m_continuation)
        return m_rect;
    // The ruble mark if set, a 1 gap, the 10-wide kopeck cell and its 9-wide text are cut off,
    // e.g. 150 wide with a mark leaves 121 for words.
    const qreal rubleMarkWidth = m_rubleMark.isEmpty() ? 0 : rubleMarkCellWidth;
    return m_rect.adjusted(0, 0, -(rubleMarkWidth + kopeckCellWidth + kopeckTextWidth + 1), 0);
}

QRectF AmountInWordsLine::continuationWordsRect() const
{
    return m_continuation->rect.adjusted(
        0, 0, -(rubleTextWidth + kopeckCellWidth + kopeckTextWidth + 1), 0);
}

qreal AmountInWordsLine::wordsTextWidth() const
{
    return wordsRect().width() - 2 * reportTextPadding;
}

void AmountInWordsLine::addTo(QList<ReportItem> &items) const
{
    const QRectF words = wordsRect();
    items.append(ReportItem::caption(words, m_wordsCaption)
                     .withFont(m_font)
                     .withFrame(FrameSide::Bottom));
    if (!m_hint.isEmpty())
        addHint(items, words, m_hint);
    QRectF line = m_rect;
    // The 1 after the words is the gap cut off in wordsRect, so the last cell ends exactly at the
    // rect's right edge.
    qreal x = words.right() + 1;
    if (m_continuation) {
        // The first line always gets this hint, besides any set with setHint.
        addHint(items, words, QStringLiteral("(прописью)"));
        line = m_continuation->rect;
        const QRectF lastWords = continuationWordsRect();
        items.append(ReportItem::caption(lastWords, m_continuation->caption)
                         .withFont(m_font)
                         .withFrame(FrameSide::Bottom));
        items.append(
            ReportItem::text({lastWords.right(), line.top(), rubleTextWidth + 1, line.height()},
                             QStringLiteral("руб."))
                .withFont(m_font)
                .withAlignment(Qt::AlignCenter));
        x = lastWords.right() + rubleTextWidth + 1;
    } else if (!m_rubleMark.isEmpty()) {
        items.append(ReportItem::text({x, m_rect.top(), rubleMarkCellWidth, m_rect.height()},
                                      m_rubleMark)
                         .withFont(m_font));
        x += rubleMarkCellWidth;
    }
    const QRectF kopecks(x, line.top(), kopeckCellWidth, line.height());
    items.append(ReportItem::caption(kopecks, m_kopeckCaption)
                     .withFont(m_font)
                     .withAlignment(Qt::AlignCenter)
                     .withFrame(FrameSide::Bottom));
    items.append(ReportItem::text({kopecks.right(), line.top(), kopeckTextWidth, line.height()},
                                  QStringLiteral("коп."))
                     .withFont(m_font));
}

void AmountInWordsLine::fill(ReportLayout &layout, double amount) const
{
    if (m_continuation) {
        // The kopecks come from the full words, and only the words before the ruble noun are
        // spread over the two lines.
        const QString words = rubToWords(amount);
        layout.setCaption(m_kopeckCaption, kopeckDigits(words));
        fillTwoLines(layout, wordsBeforeRub(words));
        return;
    }
    // The caption's current text, the usable width and the sum go to rubWordsToLabels, and the
    // words and kopecks it gives back are set.
    QString words = layout.caption(m_wordsCaption);
    QString kopecks;
    rubWordsToLabels(words, wordsTextWidth(), kopecks, amount, m_font.toQFont());
    layout.setCaption(m_wordsCaption, words);
    layout.setCaption(m_kopeckCaption, kopecks);
}

void AmountInWordsLine::fillWithNoun(ReportLayout &layout, double amount) const
{
    const QString words = rubToWords(amount);
    // The words from wordsWithoutKop get "---" appended; the kopeck digits go to their own
    // caption.
    layout.setCaption(m_wordsCaption, wordsWithoutKop(words) + QStringLiteral("---"));
    layout.setCaption(m_kopeckCaption, kopeckDigits(words));
}

void AmountInWordsLine::fillBlank(ReportLayout &layout) const
{
    // Only a two-line sum has a second line to dash out; a single-line one is left untouched.
    if (!m_continuation)
        return;
    const qreal width = continuationWordsRect().width() - 2 * reportTextPadding;
    layout.setCaption(m_continuation->caption,
                      padWithDashes({}, width, m_font.toQFont()).value_or(QString()));
}

void AmountInWordsLine::fillTwoLines(ReportLayout &layout, const QString &numberWords) const
{
    const qreal firstWidth = wordsTextWidth();
    const qreal secondWidth = continuationWordsRect().width() - 2 * reportTextPadding;
    QString first = padWithDashes(numberWords, firstWidth, m_font.toQFont()).value_or(numberWords);
    QString rest;
    // When padWithDashes gives no value, first equals the words; non-empty words are then split at
    // the first line's width, the rest going to the second line.
    if (first == numberWords && !numberWords.isEmpty())
        std::tie(first, rest) = splitWords(numberWords, firstWidth, m_font.toQFont());
    layout.setCaption(m_wordsCaption, first);
    // The rest is padded over the second line's width, and kept as it is when padding gives no
    // value.
    layout.setCaption(m_continuation->caption,
                      padWithDashes(rest, secondWidth, m_font.toQFont()).value_or(rest));
}
