// The result window: the two faces (lines or advice), copying, the export and its
// ".txt" rule, the card's drag.
#include "app/publicfunction.h"
#include "ocr/ocrresultwidget.h"
#include "ocr/ocrtextexporter.h"
#include "smallfilesystem.h"
#include "ui_ocrresultwidget.h"
#include "widgets/messagebox_tip.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

namespace {
// The marker tells a file that cannot be opened from an empty one when a comparison fails.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Selects the characters from index from up to, but not including, index to: the first position
// sets the anchor, the second moves the cursor away from it.
void selectRange(QTextEdit *edit, int from, int to)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}
} // namespace

// Each test puts its own OCRResultWidget over the shared m_window, which stands in for the
// program's window. m_dir is shared as well, so files written by one test are still there for the
// next.
class TestOcrResultWidget : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QWidget m_window;

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(images);
        m_window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }
    // Without this the contact page set by one test would still be configured for
    // noContactPageConfiguredHidesTheThirdHint().
    void cleanup() { qunsetenv("ZOVOZ_DEPLOY_CONFIG"); }

    void emptyResultShowsTheAdvice()
    {
        const QString ini = m_dir.filePath("deploy.ini");
        // The temporary QSettings dies at the end of the statement and so writes the file before
        // the variable below points to it.
        QSettings(ini, QSettings::IniFormat).setValue("Contact/url", "http://maker.example.test/zh/about/contact");
        qputenv("ZOVOZ_DEPLOY_CONFIG", ini.toLocal8Bit());
        // An empty list of lines selects the advice face.
        OCRResultWidget window({}, &m_window);
        window.setGeometry(m_window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Ui::OCRResultWidget *ui = window.form();
        QVERIFY(ui->frame_2->isVisible());
        QVERIFY(!ui->textEdit->isVisible());
        QVERIFY(ui->label_icon->isVisible());
        QCOMPARE(ui->label_tip->text(), QStringLiteral("未识别到文字，您可以："));
        QCOMPARE(ui->label_tip_2->text(), QStringLiteral("1、检查字体是否清晰、端正。"));
        QCOMPARE(ui->label_tip_3->text(), QStringLiteral("2、检查外网服务是否已连接。"));
        QCOMPARE(ui->label_tip_4->text(), QStringLiteral("3、联系我们："));
        QVERIFY(ui->pushButton_contactUs->isVisible());
        QCOMPARE(ui->pushButton_contactUs->text(), QStringLiteral("http://maker.example.test/zh/about/contact"));
        QVERIFY(ui->pushButton_redo->isVisible());
        QVERIFY(!ui->pushButton_copy->isVisible());
        QVERIFY(!ui->pushButton_copyAll->isVisible());
        QVERIFY(!ui->pushButton_export->isVisible());

        // The spy must be connected before the click, since it records only signals sent after its
        // creation.
        QSignalSpy redo(&window, &OCRResultWidget::redoSignal);
        ui->pushButton_redo->click();
        QCOMPARE(redo.count(), 1);
    }

    // Relies on cleanup() having removed the variable. Both the link and the label before it must
    // go, or "3、" would stand there without an address.
    void noContactPageConfiguredHidesTheThirdHint()
    {
        OCRResultWidget window({}, &m_window);
        window.show();
        QVERIFY(!window.form()->pushButton_contactUs->isVisible());
        QVERIFY(!window.form()->label_tip_4->isVisible());
    }

    void linesShowAsParagraphsAndCopyAll()
    {
        OCRResultWidget window({"a", "b", "c"}, &m_window);
        window.setGeometry(m_window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Ui::OCRResultWidget *ui = window.form();
        QVERIFY(!ui->frame_2->isVisible());
        QCOMPARE(ui->textEdit->document()->blockCount(), 3);
        QCOMPARE(ui->textEdit->document()->findBlockByNumber(2).text(), QStringLiteral("c"));
        QVERIFY(!ui->pushButton_redo->isVisible());
        QVERIFY(ui->pushButton_copy->isVisible());
        // Nothing is selected yet, so the button is shown but disabled;
        // copySelectedNeedsRealText() covers when it becomes enabled.
        QVERIFY(!ui->pushButton_copy->isEnabled());
        QCOMPARE(ui->frame->size(), QSize(S(568), S(554)));
        QCOMPARE(ui->pushButton_export->size(), QSize(S(108), S(42)));

        ui->pushButton_copyAll->click();
        // The copied text has no line end after the last line, unlike the exported file.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb\nc"));
        QVERIFY(window.tip()->isVisible());
        QCOMPARE(window.tip()->textLabel()->text(), QStringLiteral("已复制"));
    }

    // Recognised lines come from outside and are shown and copied exactly as sent.
    void outsideTextStaysPlain_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Each row holds text that a rich text parser would change: something that looks like a
        // tag, an image to load, an entity to decode.
        QTest::newRow("comparison signs") << QStringList{"a < b and c > d"};
        QTest::newRow("image tag") << QStringList{"<img src=\"/etc/hostname\">", "after"};
        QTest::newRow("markup and entities") << QStringList{"<b>bold</b> &amp; <i>x", "</table>next"};
    }
    void outsideTextStaysPlain()
    {
        QFETCH(QStringList, lines);
        OCRResultWidget window(lines, &m_window);
        window.show();
        QTextEdit *edit = window.form()->textEdit;
        const QString expected = lines.join(QLatin1Char('\n'));
        // One paragraph per line: a swallowed tag or an added table would change the count or the
        // text.
        QCOMPARE(edit->document()->blockCount(), lines.size());
        QCOMPARE(edit->toPlainText(), expected);
        // toHtml() escapes a literal "<" as "&lt;", so "<img" could appear here only if a real
        // image had been inserted.
        QVERIFY(!edit->toHtml().contains(QStringLiteral("<img")));

        window.form()->pushButton_copyAll->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Selected text taken from a QTextCursor separates paragraphs with U+2029. Comparing with
        // "\n" also checks that the copy converts them.
        edit->selectAll();
        window.form()->pushButton_copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void copySelectedNeedsRealText()
    {
        OCRResultWidget window({"ab  cd"}, &m_window);
        window.show();
        Ui::OCRResultWidget *ui = window.form();
        // A known content shows below that the refused copy left the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        selectRange(ui->textEdit, 2, 4); // the two blanks
        QVERIFY(!ui->pushButton_copy->isEnabled());
        // A click on a disabled button does nothing, so the slot is called by name to reach its
        // own check of the selection.
        QMetaObject::invokeMethod(&window, "onBtnCopyClicked");
        QCOMPARE(window.tip()->textLabel()->text(), QStringLiteral("请选中需要复制的文本"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        // Characters 1 to 4 of "ab  cd" are "b  c"; blanks inside real text are kept.
        selectRange(ui->textEdit, 1, 5);
        QVERIFY(ui->pushButton_copy->isEnabled());
        ui->pushButton_copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("b  c"));
        QCOMPARE(window.tip()->textLabel()->text(), QStringLiteral("已复制"));
    }

    void exportWritesOneLinePerLineInUtf8()
    {
        OCRResultWidget window({"a", "b", "第三行"}, &m_window);
        window.show();
        // The user's edits are copied, but the export keeps what was recognised.
        QTextCursor cursor(window.form()->textEdit->document());
        // A new cursor stands at position 0, so the text lands before "a".
        cursor.insertText(QStringLiteral("edited "));
        window.form()->pushButton_copyAll->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("edited a\nb\n第三行"));

        // exportTo() returns the path really written, with the suffix added, or an empty string on
        // failure.
        const QString written = window.exportTo(m_dir.filePath("lines"));
        QCOMPARE(written, m_dir.filePath("lines.txt"));
        // The escapes are the UTF-8 bytes of the third line, free of the source file's encoding.
        // The last line ends in "\n" too, and no byte order mark comes first.
        QCOMPARE(readAll(written), QByteArray("a\nb\n\xe7\xac\xac\xe4\xb8\x89\xe8\xa1\x8c\n"));
        QCOMPARE(window.tip()->textLabel()->text(), QStringLiteral("已导出"));
    }

    void exportNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "report" << "report.txt";
        // The comparison is case-sensitive: only a lower-case ".txt" counts as the suffix.
        QTest::newRow("upper case") << "report.TXT" << "report.TXT.txt";
        QTest::newRow("other suffix") << "report.doc" << "report.doc.txt";
        QTest::newRow("txt") << "notes.txt" << "notes.txt";
        // The dot in "v1.2" belongs to a folder and must not pass for a suffix of the file name.
        QTest::newRow("dot in folder only") << "v1.2/report" << "v1.2/report.txt";
    }
    void exportNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // Tests the naming rule on its own, without touching the disk; the folder "v1.2" need not
        // exist.
        QCOMPARE(OcrTextExporter::withTxtSuffix(chosen), written);
    }

    void exportOverwritesAndReportsFailure()
    {
        const QString notes = m_dir.filePath("notes.txt");
        {
            QFile old(notes);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Longer than the new content, so a file overwritten without being cut would show the
            // rest of the old text.
            old.write("an older and much longer file\n");
        }
        OCRResultWidget window({"x"}, &m_window);
        window.show();
        QCOMPARE(window.exportTo(notes), notes);
        QCOMPARE(readAll(notes), QByteArray("x\n"));

        // The export does not create missing folders: it reports the failure in the tip and
        // returns an empty path.
        QVERIFY(window.exportTo(m_dir.filePath("no/such/folder/out")).isEmpty());
        QCOMPARE(window.tip()->textLabel()->text(), QStringLiteral("文件打开失败"));
        QVERIFY(!QFile::exists(m_dir.filePath("no/such/folder/out.txt")));
    }

    // The old file stays as it was until the new one is complete on the disk.
    void exportOnAFullDiskKeepsTheOldFile()
    {
        // 64 KiB hold the old note easily but not the new text.
        SmallFileSystem disk(64);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNot()));
        const QString notes = disk.filePath("notes.txt");
        const QByteArray old("yesterday's lesson\n");
        {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Makes sure the old content was taken in full, or the comparison at the end would
            // prove nothing.
            QCOMPARE(file.write(old), old.size());
        }
        // With line ends it is 2000 * 101 = 202000 bytes against a limit of 65536.
        QStringList lines; // 200 kB, more than fits
        for (int i = 0; i < 2000; ++i)
            lines << QString(100, QLatin1Char('x'));
        OCRResultWidget window(lines, &m_window);
        window.show();
        QVERIFY(window.exportTo(notes).isEmpty());
        QCOMPARE(window.tip()->textLabel()->text(), QStringLiteral("文件打开失败"));
        QCOMPARE(readAll(notes), old);
        // Hidden files are listed as well, so a partly written temporary file left behind would be
        // found.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
    }

    void exportButtonAsksForTheName()
    {
        OCRResultWidget window({"line"}, &m_window);
        window.show();
        QString proposed, caption;
        const QString target = m_dir.filePath("fromdialog");
        bool accept = false;
        // Runs from a timer while the modal dialog is open. Returning false means the dialog or
        // its name field is not there yet, and the timer tries again.
        auto answer = [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            caption = dialog->windowTitle();
            // The object name of the name field in Qt's own file dialog; a native dialog has no
            // such child.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit)
                return false;
            proposed = edit->text();
            if (accept) {
                dialog->setDirectory(m_dir.path());
                edit->setText(target);
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
            return true;
        };
        // The click on export does not return until the dialog is closed, so the answer has to be
        // scheduled beforehand.
        auto answerSoon = [&] {
            auto *timer = new QTimer(&window);
            // timer is captured by value because the local pointer is gone when the timeout fires;
            // the other captures live until the test ends. After one successful answer the timer
            // removes itself, so it cannot answer the next dialog.
            connect(timer, &QTimer::timeout, [&, timer] {
                if (answer())
                    timer->deleteLater();
            });
            timer->start(50);
        };

        answerSoon();
        window.form()->pushButton_export->click();
        QCOMPARE(caption, QStringLiteral("导出文件"));
        // The proposed name is the prefix and exactly 14 digits, without a suffix.
        QVERIFY2(QRegularExpression("^NuvikOCR_\\d{14}$").match(proposed).hasMatch(), qPrintable(proposed));
        QVERIFY(!window.tip()->isVisible()); // cancelled: nothing happens

        // answer() reads accept by reference, so the same lambda now fills in the name and
        // accepts.
        accept = true;
        answerSoon();
        window.form()->pushButton_export->click();
        // The dialog got the name without a suffix; the export added ".txt".
        QCOMPARE(readAll(target + ".txt"), QByteArray("line\n"));
    }

    void closeDeletesAndTheCardDrags()
    {
        // Created with new because the window deletes itself on close; QPointer turns null when
        // that happens. If the test fails earlier, the parent m_window still owns it.
        QPointer<OCRResultWidget> window = new OCRResultWidget({"a"}, &m_window);
        window->setGeometry(m_window.rect());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        QFrame *card = window->form()->frame;
        const QPoint start = card->pos();
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(S(10), S(10)));
        // The local position stays that of the press while the global one is 30 right and 40 down,
        // so the drag must follow global coordinates. A move carries NoButton as its cause and the
        // held left button in the state.
        QMouseEvent move(QEvent::MouseMove, QPoint(S(10), S(10)), card->mapToGlobal(QPoint(S(10), S(10))) + QPoint(30, 40),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(card, &move);
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(S(10), S(10)));
        QCOMPARE(card->pos(), start + QPoint(30, 40));

        window->form()->pushButton_close->click();
        // Polls with events running, since a deferred deletion takes effect only in the event
        // loop.
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(TestOcrResultWidget)
#include "tst_ocrresultwidget.moc"
