// The "Files" page of the tab bar: the drive box, the folder list dirbox and the file list Files
// with its popup menu filespop, whose "Add" (or a double click) appends the chosen picture file
// as frames.

#include "editor/main_window.h"

#include "editor/assembly/frame_source.h"
#include "editor/controls/tab_bar.h"
#include "editor/drive_combo_box.h"
#include "editor/menu_items.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Rows of one fixed height.
class FixedRowHeightDelegate : public QStyledItemDelegate {
public:
    // Only the height of the style's size hint is replaced; its width stays as the base delegate
    // computes it.
    FixedRowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};

} // namespace

void TZoetraF::buildFilesPopup()
{
    filespop = new QMenu(this);
    filespop->setObjectName("filespop");
    Add1 = addItem(filespop, "Add1", "&Add");
    connect(Add1, &QAction::triggered, this, &TZoetraF::Add1Click);
}

void TZoetraF::buildFilesPage()
{
    velDriveComboBox1 = new TvelDriveComboBox(velTabSection2);

    dirModel_ = new QFileSystemModel(this);
    dirModel_->setObjectName("dirboxModel");
    // Only folders and drives are listed; files and the "." and ".." entries are left out.
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel_->setReadOnly(true);
    dirbox = new QTreeView(velTabSection2);
    dirbox->setObjectName("dirbox");
    dirbox->setModel(dirModel_);
    // Only the name column shows; every other column of the model is hidden.
    for (int column = 1; column < dirModel_->columnCount(); ++column)
        dirbox->hideColumn(column);
    dirbox->setHeaderHidden(true);
    dirbox->setUniformRowHeights(true);
    // Rows are 17 pixels high, and with uniform row heights the view need not measure each row.
    dirbox->setItemDelegate(new FixedRowHeightDelegate(17, dirbox));
    dirbox->setSortingEnabled(true);
    dirbox->sortByColumn(0, Qt::AscendingOrder);
    dirbox->setEditTriggers(QAbstractItemView::NoEditTriggers);

    fileModel_ = new QFileSystemModel(this);
    fileModel_->setObjectName("FilesModel");
    fileModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    QStringList mask; // the picture files that become frames
    for (const std::string& extension : framePictureExtensions())
        mask << QStringLiteral("*") + QString::fromStdString(extension);
    fileModel_->setNameFilters(mask);
    // With this off, files that do not match the picture extensions are hidden rather than shown
    // greyed out.
    fileModel_->setNameFilterDisables(false);
    fileModel_->setReadOnly(true);
    noFilesModel_ = new QStandardItemModel(this);
    Files = new QListView(velTabSection2);
    Files->setObjectName("Files");
    // Files starts on the empty model; showFilesOf switches to fileModel_ only once an existing
    // folder is chosen.
    Files->setModel(noFilesModel_);
    Files->setUniformItemSizes(true);
    Files->setItemDelegate(new FixedRowHeightDelegate(18, Files));
    Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Files->setSelectionMode(QAbstractItemView::SingleSelection);
    Files->setToolTip("Double Click to Add Image\nor right-click Add");
    Files->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Files, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { filespop->popup(Files->viewport()->mapToGlobal(pos)); });
    // A double click does what Add does; Add1Click itself checks that a file is selected.
    connect(Files, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Add1Click(); });

    auto* layout = new QVBoxLayout(velTabSection2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(velDriveComboBox1);
    layout->addWidget(dirbox, 1);
    layout->addWidget(Files, 1);

    connect(velDriveComboBox1, &TvelDriveComboBox::driveChanged, this, [this](const QString& root) {
        // A new drive shows its root, clears the folder selection and lists the files in the root
        // itself.
        dirbox->setRootIndex(dirModel_->setRootPath(root));
        dirbox->setCurrentIndex(QModelIndex());
        dirboxDirectory_ = root;
        showFilesOf(root);
    });
    connect(dirbox->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        // Once the user picks a folder, the automatic scrolling to the current folder stops.
        scrollToCurrentFolder_ = false;
        dirboxDirectory_ = dirModel_->filePath(current);
        showFilesOf(dirboxDirectory_);
    });

    // The folder list fills in while the folders are read; the current folder is kept in view
    // until the user moves in the list.
    const auto keepCurrentFolderInView = [this] {
        if (!scrollToCurrentFolder_)
            return;
        // The scroll waits for the event loop so that it runs after the view has taken in the
        // model change; the flag is checked again at that point.
        QTimer::singleShot(0, dirbox, [this] {
            if (scrollToCurrentFolder_ && dirbox->currentIndex().isValid())
                dirbox->scrollTo(dirbox->currentIndex(), QAbstractItemView::PositionAtCenter);
        });
    };
    connect(dirModel_, &QFileSystemModel::directoryLoaded, this, keepCurrentFolderInView);
    connect(dirModel_, &QAbstractItemModel::layoutChanged, this, keepCurrentFolderInView);
    connect(dirModel_, &QAbstractItemModel::rowsInserted, this, keepCurrentFolderInView);
    // Expanding or collapsing a folder also ends the automatic scrolling.
    connect(dirbox, &QTreeView::expanded, this, [this] { scrollToCurrentFolder_ = false; });
    connect(dirbox, &QTreeView::collapsed, this, [this] { scrollToCurrentFolder_ = false; });

    const QString root = velDriveComboBox1->drive();
    // The start drive is shown without selecting a folder, so Files keeps its empty model.
    dirbox->setRootIndex(dirModel_->setRootPath(root));
}

void TZoetraF::setDirboxDirectory(const QString& folder)
{
    // The folder is stored as given, even when it is empty or does not exist.
    dirboxDirectory_ = folder;
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) {
        // Blocking the signals keeps clearing the current index from running the currentChanged
        // handler.
        const QSignalBlocker blocker(dirbox->selectionModel());
        dirbox->setCurrentIndex(QModelIndex());
        showFilesOf(QString());
        return;
    }
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    const QString drive = velDriveComboBox1->driveOf(path);
    {
        // Blocked so that setting the drive does not emit driveChanged, whose handler would reset
        // the tree to the drive's root.
        const QSignalBlocker blocker(velDriveComboBox1);
        velDriveComboBox1->setDrive(drive);
    }
    // When no drive is found, the folder itself becomes the root of the tree.
    dirbox->setRootIndex(dirModel_->setRootPath(drive.isEmpty() ? path : drive));
    // A folder that is itself the drive is the tree's root, so no row is selected.
    selectDirboxFolder(drive == path ? QString() : path);
    showFilesOf(path);
}

void TZoetraF::selectDirboxFolder(const QString& folder)
{
    const QSignalBlocker blocker(dirbox->selectionModel());
    scrollToCurrentFolder_ = false;
    if (folder.isEmpty()) {
        dirbox->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = dirModel_->index(folder);
    // Every ancestor below the root is expanded so that the folder's row can be shown and made
    // current.
    for (QModelIndex parent = index.parent(); parent.isValid() && parent != dirbox->rootIndex(); parent = parent.parent())
        dirbox->expand(parent);
    dirbox->setCurrentIndex(index);
    // The subfolders of the current folder show under it.
    dirbox->expand(index);
    dirbox->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Set only after the expand calls above, because their expanded signals clear the flag.
    scrollToCurrentFolder_ = true;
}

void TZoetraF::showFilesOf(const QString& folder)
{
    QAbstractItemModel* wanted = (folder.isEmpty() || !QFileInfo(folder).isDir()) ? static_cast<QAbstractItemModel*>(noFilesModel_)
                                                                                   : fileModel_;
    if (Files->model() != wanted) {
        // setModel does not delete the previous selection model, so it is deleted here after the
        // switch.
        QItemSelectionModel* old = Files->selectionModel();
        Files->setModel(wanted);
        delete old;
    }
    if (wanted == fileModel_)
        Files->setRootIndex(fileModel_->setRootPath(folder));
}

QString TZoetraF::FilesFileName() const
{
    if (Files->model() != fileModel_)
        return {};
    const QModelIndex index = Files->currentIndex();
    // A current item that is not selected gives no file, so Add does nothing.
    if (!index.isValid() || !Files->selectionModel()->isSelected(index))
        return {};
    return fileModel_->filePath(index);
}

void TZoetraF::Add1Click()
{
    const QString file = FilesFileName();
    // An empty list or no selected file adds nothing.
    if (file.isEmpty())
        return;
    readFile([&] { return AddImageFile(file); });
}
