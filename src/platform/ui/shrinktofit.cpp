/*
 * Sets, for a line edit, a combo box or a label, the largest pixel size between the control's
 * first font and shrinkFloorPixels at which its text fits the text area. The first font is stored
 * once as a dynamic property, so repeated fitting never lowers the starting size. Line edits refit
 * on each text change and resize, through a signal and an event filter. Non-editable combo boxes
 * refit when their choice changes, and editable ones fit their line edit. Labels refit only when
 * called again.
 */
#include "shrinktofit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>

namespace {

const char *const ownFontProperty = "shrinkToFitOwnFont";
// A line edit keeps this much free on each side of its text.
constexpr int fieldTextMargin = 2;

// The first call stores the control's current font; every later call returns that stored font,
// even after setFont has shrunk the control.
QFont ownFont(QWidget *control)
{
    const QVariant stored = control->property(ownFontProperty);
    if (stored.isValid())
        return stored.value<QFont>();
    control->setProperty(ownFontProperty, control->font());
    return control->font();
}

// The largest font, from the control's own down to the floor, in which the text is no wider
// than the room.
QFont fittingFont(const QFont &own, const QString &text, int room)
{
    QFont font = own;
    if (QFontMetrics(font).horizontalAdvance(text) <= room)
        return own;
    // Steps down one pixel at a time. When even the floor is too wide, the loop ends with the
    // floor size set, so the floor font is returned.
    for (int pixels = QFontInfo(own).pixelSize() - 1; pixels >= shrinkFloorPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    return font;
}

int textRoom(const QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame()
                           ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                           : 0;
    const QMargins margins = field->textMargins();
    // The style's contents rectangle, less the text margins and the fixed gap on both sides: a
    // contents width of 200 with no margins leaves 196.
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width()
           - margins.left() - margins.right() - 2 * fieldTextMargin;
}

void fitField(QLineEdit *field)
{
    const QFont font = fittingFont(ownFont(field), field->displayText(), textRoom(field));
    if (font != field->font())
        field->setFont(font);
}

// Fits the field again when it is resized.
class FieldResizeWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fitField(static_cast<QLineEdit *>(watched));
        // Returning false lets the field handle its resize as usual.
        return false;
    }
};

} // namespace

void shrinkToFit(QLineEdit *field)
{
    ownFont(field);
    QObject::connect(field, &QLineEdit::textChanged, field, [field] { fitField(field); });
    field->installEventFilter(new FieldResizeWatch(field));
    fitField(field);
}

void shrinkToFit(QComboBox *list)
{
    // The tooltip follows every choice, for editable lists too.
    QObject::connect(list, &QComboBox::currentTextChanged, list, &QWidget::setToolTip);
    list->setToolTip(list->currentText());
    if (list->isEditable()) {
        shrinkToFit(list->lineEdit());
        return;
    }
    // The drop-down keeps the list's own font.
    list->view()->setFont(ownFont(list));
    const auto fit = [list] {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const int room = list->style()
                             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                             .width();
        const QFont font = fittingFont(ownFont(list), list->currentText(), room);
        if (font != list->font())
            list->setFont(font);
    };
    QObject::connect(list, &QComboBox::currentTextChanged, list, fit);
    fit();
}

void shrinkToFit(QLabel *label)
{
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    const QFont font = fittingFont(ownFont(label), label->text(), room);
    if (font != label->font())
        label->setFont(font);
}
