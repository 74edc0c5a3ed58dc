// SPDX-License-Identifier: MIT
// Renders each state of the menu, question and results screens to a PNG in the folder given, so they
// can be looked at without clicking through the program. Runs offscreen unless told otherwise.
#include "fake_platform.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "question_display.h"
#include "quiz_state.h"
#include "screen_bank.h"
#include "windows.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString outFolder;
int failures = 0;

void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void Save(QWidget &window, const char *name)
{
    window.show();
    Flush();
    const QString path = outFolder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The test clock never ticks by itself: only the ticks delivered here count.
void Tick(int n = 1)
{
    for (int i = 0; i < n && LoadedForm2(); ++i) {
        LoadedForm2()->Timer1->stop();
        LoadedForm2()->Timer1_Timer();
        if (LoadedForm2())
            LoadedForm2()->Timer1->stop();
    }
}

// The menu, then the course; questions drawn in bank order.
Form2 &Open(const QString &folder, qint16 mode, FakePlatform &fake, int count = 50)
{
    Form1 &menu = form1();
    Module1::state.appFolder = folder;
    menu.Command2_Click(mode);
    Flush();
    Form2 &f = form2();
    if (mode == Practice)
        f.HScroll1->setValue(count);
    fake.rndValues.assign(count, 0.0);
    return f;
}

Form2 &Begin(Form2 &f)
{
    f.Command4->click();
    f.Timer1->stop();
    return f;
}

void Reset()
{
    UnloadAll();
    Module1::state = {};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_screens OUTPUT_FOLDER\n");
        return 2;
    }
    outFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(outFolder);

    QTemporaryDir bankDir;
    const QString folder = bankDir.path() + QLatin1Char('/');
    if (!bankDir.isValid() || !WriteScreenBank(folder)) {
        std::fprintf(stderr, "could not write the test bank\n");
        return 1;
    }
    FakePlatform fake;

    Save(form1(), "01_menu");
    Reset();

    const char *setups[] = {"02_setup_practice", "03_setup_mock", "04_setup_special"};
    for (qint16 mode : {Practice, MockExam, SpecialExam}) {
        Save(Open(folder, mode, fake), setups[mode]);
        Reset();
    }

    {
        // Practice of 3: record 0 (picture, ○), record 1 (no picture, ×).
        Form2 &f = Begin(Open(folder, Practice, fake, 3));
        Save(f, "05_practice_question_picture");
        f.Command3[0]->click();
        Save(f, "06_practice_judged_right");
        f.Command2->click();
        Save(f, "07_practice_question_no_picture");
        f.Command3[0]->click();
        Save(f, "08_practice_judged_wrong");
        f.Command2->click();
        f.Command3[1]->click();
        f.Command2->click();
        Flush();
        Save(form3(), "18_practice_results");
        Reset();
    }
    {
        Form2 &f = Begin(Open(folder, MockExam, fake));
        f.Command3[0]->click();
        f.Command3[1]->click();
        fake.seconds += 754;
        Tick();
        Save(f, "09_mock_question_clock");
        f.HScroll2->setValue(1);
        Module1::state.remainingTicks = 170;
        fake.seconds += 1;
        Tick();
        Save(f, "10_mock_red_clock");
        f.Label4_DblClick();
        fake.seconds += 1;
        Tick();
        Save(f, "11_mock_hidden_digits");
        // Graded with the rest unanswered, then the wrong-only review.
        f.Command5->click();
        Flush();
        Save(form3(), "19_mock_results");
        form3().Command1_Click(WrongOnly);
        Flush();
        Save(form2(), "12_review_item");
        form2().HScroll2->setValue(3);
        Save(form2(), "13_review_item_third_wrong");
        Reset();
    }
    {
        Form2 &f = Begin(Open(folder, SpecialExam, fake));
        Tick(12);
        Save(f, "14_special_question");
        f.Command3[0]->click();
        Tick(64);
        Save(f, "15_special_answered_red_clock");
        f.Label5_DblClick(2);
        Save(f, "16_special_judged");
        Tick(20);
        Tick(15);
        Save(f, "17_special_next_with_previous_explanation");
        Reset();
    }
    {
        // Fifty in a row: the certificate.
        Module1::state.mode = SpecialExam;
        Module1::state.screenState = Results;
        ShowResults();
        Save(form3(), "20_special_certificate");
        Reset();
    }
    return failures ? 1 : 0;
}
