/*
 * Checks that the program's embedded resources load and are complete. The Russian catalogues, the
 * images the style sheet points to and the program icon are each loaded and inspected. One test
 * also applies the style sheet to a window holding many widget kinds, renders it, and checks the
 * sampled background colour and the warnings gathered meanwhile.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBox>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "fftoptions.h"
#include "qtmessages.h"

namespace
{
// Returns an empty string if the resource cannot be opened, so callers treat an empty result as a
// failure, whether the file is missing or empty.
QString ReadStyleSheet()
{
    QFile file(":/veltrano.qss");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A window with one widget of each kind the style sheet dresses, so that every rule is parsed and used.
QWidget* BuildSampleWindow()
{
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->setMenuBar(new QMenuBar);
    auto* plain = new QWidget;
    plain->setObjectName("plain");
    plain->setFixedSize(40, 20);
    layout->addWidget(plain);
    auto* checkable = new QPushButton("Checked");
    checkable->setCheckable(true);
    checkable->setChecked(true);
    layout->addWidget(checkable);
    auto* disabled = new QPushButton("Disabled");
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    layout->addWidget(new QComboBox);
    layout->addWidget(new QSpinBox);
    auto* check = new QCheckBox("Check");
    check->setChecked(true);
    layout->addWidget(check);
    layout->addWidget(new QRadioButton("Radio"));
    auto* group = new QGroupBox("Group");
    group->setMinimumHeight(30);
    layout->addWidget(group);
    layout->addWidget(new QScrollBar(Qt::Horizontal));
    layout->addWidget(new QScrollBar(Qt::Vertical));
    layout->addWidget(new QSlider(Qt::Horizontal));
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({"Frequency", "Level"});
    layout->addWidget(tree);
    auto* toolBox = new QToolBox;
    toolBox->addItem(new QWidget, "First");
    toolBox->addItem(new QWidget, "Second");
    layout->addWidget(toolBox);
    auto* progress = new QProgressBar;
    progress->setValue(40);
    layout->addWidget(progress);
    layout->addWidget(new QDockWidget("Dock"));
    layout->addWidget(new QStatusBar);
    return window;
}
}  // namespace

TEST(Resources, QtsRussianTextsAreEmbeddedAsOneLoadableCatalogue)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/qt_ru.qm"));
    // QTranslator::translate returns an empty string for an unknown context or source text, so a
    // missing entry fails this comparison.
    EXPECT_EQ(translator.translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&Да"));
    EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
}

TEST(Resources, EveryFftOptionNameHasARussianTranslation)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(":/veltrano_ru.qm"));
    CFftOptions options;
    options.Init();
    // Joins both name lists so each averaging and window name is checked in one loop, and prints
    // the name of any that fails.
    for (const QString& name : options.GetAveragingNames() + options.GetWindowNames())
        EXPECT_FALSE(translator.translate("CFftOptions", name.toUtf8().constData()).isEmpty())
            << name.toStdString();
}

TEST(Resources, EveryImageOfTheStyleSheetResolves)
{
    const QString sheet = ReadStyleSheet();
    ASSERT_FALSE(sheet.isEmpty());

    QSet<QString> urls;
    // Captures the text inside url(...) without the surrounding spaces; for example "url(
    // :/images/close.png )" yields ":/images/close.png". The set keeps each distinct path once.
    QRegularExpressionMatchIterator it = QRegularExpression(R"(url\(\s*([^)\s]+)\s*\))").globalMatch(sheet);
    while (it.hasNext())
        urls.insert(it.next().captured(1));

    const QStringList named = {"combo-down-arrow",
                               "spin-up-arrow",
                               "spin-down-arrow",
                               "check-off",
                               "check-on",
                               "radio-off",
                               "radio-on",
                               "scroll-right-arrow",
                               "scroll-left-arrow",
                               "scroll-down-arrow",
                               "scroll-up-arrow",
                               "close",
                               "undock"};
    // Each named image must be referenced under exactly this path form; other references are
    // allowed.
    for (const QString& name : named)
        EXPECT_TRUE(urls.contains(":/images/" + name + ".png")) << name.toStdString();

    for (const QString& url : urls)
    {
        // The image is null if the path is missing or cannot be decoded; every image must also
        // carry an alpha channel.
        const QImage image(url);
        EXPECT_FALSE(image.isNull()) << url.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << url.toStdString();
    }
}

TEST(Resources, StyleSheetParsesAndGivesTheDarkTheme)
{
    const QString sheet = ReadStyleSheet();
    ASSERT_FALSE(sheet.isEmpty());

    // Created before the sheet is applied and read only after the window is gone, so its lifetime
    // spans parsing, painting and teardown.
    auto messages = std::make_unique<CQtMessages>();
    qApp->setStyleSheet(sheet);
    QWidget* window = BuildSampleWindow();
    window->resize(400, 900);
    window->show();
    const QImage shot = window->grab().toImage();
    // The plain widget has a fixed 40 by 20 size, so the centre of its geometry (in the window's
    // coordinates, like the grab) falls on its own background.
    const QWidget* plain = window->findChild<QWidget*>("plain");
    const QColor background = shot.pixelColor(plain->geometry().center());
    delete window;
    // The sheet is set on the whole application, so it is cleared again to leave later tests
    // unstyled.
    qApp->setStyleSheet(QString());
    const std::vector<QString> warnings = messages->Warnings();
    messages.reset();

    for (const QString& warning : warnings)
        EXPECT_FALSE(warning.contains("style", Qt::CaseInsensitive)) << warning.toStdString();
    // Compares all channels exactly, so any change to the sheet's background colour breaks this
    // test.
    EXPECT_EQ(background, QColor(76, 76, 88));
}

TEST(Resources, ProgramIconCarriesSeveralSizes)
{
    // Reads the icon file from the resources directory on disk instead of the embedded resources.
    QImageReader reader(VELTRANO_RESOURCES_DIR "/Veltrano.ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), "ico");

    QSet<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i)
    {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), image.height());
        sizes.insert(image.width());
    }
    // Each of these three square sizes must be present; further sizes are allowed.
    for (int size : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(size)) << size;
}
