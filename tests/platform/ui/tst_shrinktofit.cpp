#include "platform/ui/shrinktofit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int ownPixels = 13;

QFont ownFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(ownPixels);
    return font;
}

int pixelsOf(const QWidget *control)
{
    return QFontInfo(control->font()).pixelSize();
}

} // namespace

class TestShrinkToFit : public QObject
{
    Q_OBJECT

private slots:
    // A field of 100 pixels, as it takes texts one after another: the font follows each text, and
    // comes back to the field's own when a long text gives way to a short one.
    void aFieldFollowsItsText()
    {
        QLineEdit field;
        field.setFont(ownFont());
        field.resize(100, 24);
        shrinkToFit(&field);
        field.show();

        field.setText(QStringLiteral("12345"));
        QCOMPARE(field.font(), ownFont());

        field.setText(QStringLiteral("987654321098765"));
        QVERIFY(pixelsOf(&field) < ownPixels);
        QVERIFY(pixelsOf(&field) > shrinkFloorPixels);
        QVERIFY(field.fontMetrics().horizontalAdvance(field.text()) < field.width());
        // The largest font that fits: one pixel more would not.
        QFont larger = field.font();
        larger.setPixelSize(pixelsOf(&field) + 1);
        QVERIFY(QFontMetrics(larger).horizontalAdvance(field.text()) > field.width() - 8);

        field.setText(QString(60, u'Ш'));
        QCOMPARE(pixelsOf(&field), shrinkFloorPixels);

        field.setText(QStringLiteral("12345"));
        QCOMPARE(field.font(), ownFont());

        // Widened, the field shows the long text in its own font again.
        field.setText(QStringLiteral("987654321098765"));
        field.resize(300, 24);
        QCOMPARE(field.font(), ownFont());
    }

    void aLabelIsFittedToTheTextItHolds()
    {
        QLabel label;
        label.setFont(ownFont());
        label.resize(200, 20);
        label.setText(QStringLiteral("Нар.итог: ошибка 1999999999.98 руб!"));
        shrinkToFit(&label);
        QVERIFY(pixelsOf(&label) < ownPixels);
        QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) <= label.width());

        label.setText(QStringLiteral("ошибка"));
        shrinkToFit(&label);
        QCOMPARE(label.font(), ownFont());
    }

    // A choice too long for the list even in the smallest font is shown whole as its tooltip; the
    // drop-down keeps the list's own font.
    void aListShowsItsChoiceWholeAsItsTooltip()
    {
        QComboBox list;
        list.setFont(ownFont());
        list.resize(120, 24);
        const QString longName = QStringLiteral("Константинопольская-Щербакова Маргарита Вячеславовна");
        list.addItems({QStringLiteral("Белова"), longName});
        shrinkToFit(&list);
        QCOMPARE(list.toolTip(), QStringLiteral("Белова"));
        QCOMPARE(list.font(), ownFont());

        list.setCurrentIndex(1);
        QCOMPARE(list.toolTip(), longName);
        QCOMPARE(pixelsOf(&list), shrinkFloorPixels);
        QCOMPARE(QFontInfo(list.view()->font()).pixelSize(), ownPixels);
    }
};

QTEST_MAIN(TestShrinkToFit)
#include "tst_shrinktofit.moc"
