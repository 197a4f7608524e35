// The linked drive, directory and file lists, on their own.

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/VclFileCtrl.h"

using namespace vellmar;

namespace {

QStringList Entries(const QListWidget& list) {
    QStringList entries;
    for (int row = 0; row < list.count(); ++row) {
        entries << list.item(row)->text();
    }
    return entries;
}

void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

//! The directory list's first entries for `path`: the root, then one per level.
QStringList PathEntries(const QString& path) {
    return QStringList{"/"} + path.split('/', Qt::SkipEmptyParts);
}

}  // namespace

class TestFileCtrl : public QObject {
    Q_OBJECT

  private slots:
    // A tree: files of several kinds and cases, a hidden file and a hidden directory, two
    // subdirectories with a file each.
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        const QDir root(cwd_->Path());
        for (const char* name : {"b.txt", "A.dat", "c.TXT", ".hidden"}) {
            Touch(root.filePath(name));
        }
        for (const char* name : {"beta", "Alpha", ".git"}) {
            QVERIFY(root.mkdir(name));
        }
        Touch(root.filePath("Alpha/inner.txt"));
        Touch(root.filePath("beta/other.txt"));

        parent_ = std::make_unique<QWidget>();
        files_ = new TFileListBox(parent_.get(), "FileListBox1");
        dirs_ = new TDirectoryListBox(parent_.get(), "DirectoryListBox1");
        drives_ = new TDriveComboBox(parent_.get(), "DriveComboBox1");
        drives_->SetDirList(dirs_);
        dirs_->SetFileList(files_);
        parent_->show();
    }
    void cleanup() {
        parent_.reset();
        cwd_.reset();
    }

    void listsShowTheCurrentDirectory() {
        QCOMPARE(Entries(*files_), (QStringList{"A.dat", "b.txt", "c.TXT"}));
        QCOMPARE(files_->Directory(), cwd_->Path());
        QCOMPARE(dirs_->Directory(), cwd_->Path());
        QCOMPARE(Entries(*dirs_), PathEntries(cwd_->Path()) + QStringList({"Alpha", "beta"}));
        // The directory itself is the selected entry.
        QCOMPARE(dirs_->currentItem()->text(), QDir(cwd_->Path()).dirName());
    }

    void openingAnEntryMakesItCurrentAndListsIt_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opened");  // relative to the temporary directory
        QTest::addColumn<QStringList>("files");
        QTest::newRow("subdirectory") << "Alpha"
                                      << "Alpha" << QStringList{"inner.txt"};
        QTest::newRow("level of the path") << ""
                                           << ".." << QStringList{};
        QTest::newRow("root") << "/"
                              << "/" << QStringList{};
    }
    void openingAnEntryMakesItCurrentAndListsIt() {
        QFETCH(QString, entry);
        QFETCH(QString, opened);
        QFETCH(QStringList, files);
        // The empty entry name stands for the parent of the temporary directory.
        const QString parentName = QDir(cwd_->Path() + "/..").canonicalPath().section('/', -1);
        const QList<QListWidgetItem*> found = dirs_->findItems(
            entry.isEmpty() ? (parentName.isEmpty() ? "/" : parentName) : entry, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        const QString target = QDir::cleanPath(QDir(cwd_->Path()).absoluteFilePath(opened));

        test::DoubleClick(dirs_, found.front());

        QCOMPARE(QDir::currentPath(), target);
        QCOMPARE(dirs_->Directory(), target);
        QCOMPARE(files_->Directory(), target);
        QCOMPARE(Entries(*dirs_).mid(0, PathEntries(target).size()), PathEntries(target));
        if (!files.isEmpty()) {
            QCOMPARE(Entries(*files_), files);
        }
        QVERIFY(drives_->Drive() == "/" || target.startsWith(drives_->Drive() + "/"));
    }

    void reReadingMakesTheListedDirectoryCurrentAgain() {
        QVERIFY(QDir::setCurrent("/"));
        Touch(cwd_->FilePath("d.txt"));
        files_->Update();
        QCOMPARE(QDir::currentPath(), cwd_->Path());
        QCOMPARE(Entries(*files_), (QStringList{"A.dat", "b.txt", "c.TXT", "d.txt"}));
    }

    // A directory that vanished: the file list comes up empty, and the directory list
    // refuses to open it and stays where it was.
    void aVanishedDirectoryChangesNothing() {
        const QString beta = cwd_->FilePath("beta");
        const int row = Entries(*dirs_).indexOf("beta");
        QVERIFY(row > 0);
        QVERIFY(QDir(beta).removeRecursively());
        QVERIFY(!dirs_->OpenEntry(row));
        QCOMPARE(QDir::currentPath(), cwd_->Path());
        QCOMPARE(dirs_->Directory(), cwd_->Path());
        QCOMPARE(files_->count(), 3);

        files_->SetDirectory(beta);
        QCOMPARE(files_->count(), 0);
    }

    void anUnreadableDirectoryGivesAnEmptyList() {
        if (geteuid() == 0) {
            QSKIP("permissions do not hold for the superuser");
        }
        const QString alpha = cwd_->FilePath("Alpha");
        QVERIFY(QFile::setPermissions(alpha, QFile::ExeOwner));
        files_->SetDirectory(alpha);
        QCOMPARE(files_->count(), 0);
        QVERIFY(dirs_->SetDirectory(alpha));
        QCOMPARE(Entries(*dirs_), PathEntries(alpha));
        QVERIFY(
            QFile::setPermissions(alpha, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The root file system comes first; choosing it opens its mount point, and the box
    // follows the directory list back to the volume of the temporary directory.
    void choosingADriveOpensItsRoot() {
        QVERIFY(drives_->count() >= 1);
        QCOMPARE(drives_->itemData(0).toString(), QStringLiteral("/"));
        const int start = drives_->currentIndex();
        QVERIFY(start >= 0);

        drives_->setCurrentIndex(-1);  // so that choosing the root is a change
        drives_->setCurrentIndex(0);
        QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
        QCOMPARE(dirs_->Directory(), QStringLiteral("/"));
        QCOMPARE(Entries(*dirs_).front(), QStringLiteral("/"));
        QCOMPARE(files_->Directory(), QStringLiteral("/"));

        QVERIFY(dirs_->SetDirectory(cwd_->Path()));
        QCOMPARE(drives_->currentIndex(), start);
    }

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<QWidget> parent_;
    TFileListBox* files_ = nullptr;
    TDirectoryListBox* dirs_ = nullptr;
    TDriveComboBox* drives_ = nullptr;
};

QTEST_MAIN(TestFileCtrl)
#include "test_FileCtrl.moc"
