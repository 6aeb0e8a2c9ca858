#pragma once
// A grid of rows × cols push buttons drawn by one widget. Each button takes its caption, hint,
// back colour, text colour and font size from parallel string lists (entry r·cols + c for the
// button in column c and row r) and a click is reported as a column and a row.
//
// Geometry, the mapping of points to cells and each button's look are ArrayButtonGrid and
// arrayButtonLook (draw/model/array_button_grid.h); this widget paints them and handles the
// mouse:
// - left press: the cell under the mouse becomes the pressed cell and is drawn sunken while
//   the button is held down; a grid whose cells have no size ignores the press;
// - left release, wherever it happens: the pressed cell is reported by onArrayButtonClicked.
//   It can lie outside the grid (the last pixels right of and below the cells map to column
//   cols or row rows); hosts check it with grid().contains();
// - other buttons do nothing.
// Hints: when Qt asks for a tooltip and showHint is on, the hint of the cell under the mouse
// (its entry of hints, else the control's own hint) is reported through onHint and shown for
// as long as the mouse stays in that cell.
//
// Setters ignore an unchanged value and otherwise store it and repaint (setHints does not
// repaint, the hints not being drawn). rows and cols accept 1..10 and ignore anything else.

#include "draw/model/array_button_grid.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class TvelArrayButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCells = 10;

    explicit TvelArrayButton(QWidget* parent = nullptr);

    int rows() const { return rows_; }
    void setRows(int rows);
    int cols() const { return cols_; }
    void setCols(int cols);

    const QStringList& captions() const { return lists_.captions; }
    void setCaptions(const QStringList& captions);
    const QStringList& hints() const { return lists_.hints; }
    void setHints(const QStringList& hints);
    const QStringList& backColors() const { return lists_.backColors; }
    void setBackColors(const QStringList& colors);
    const QStringList& foreColors() const { return lists_.foreColors; }
    void setForeColors(const QStringList& colors);
    const QStringList& fontSizes() const { return lists_.fontSizes; }
    void setFontSizes(const QStringList& sizes);

    // The fallback hint of cells without an entry in hints.
    const QString& hint() const { return hint_; }
    void setHint(const QString& hint);
    bool showHint() const { return showHint_; }
    void setShowHint(bool on);

    ArrayButtonGrid grid() const { return ArrayButtonGrid{width(), height(), cols_, rows_}; }
    // The cell of the last left press, while the button is held down.
    std::optional<ArrayCell> heldCell() const;

signals:
    void onHint(TvelArrayButton* sender, const QString& aHint);
    void onArrayButtonClicked(int acol, int arow);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setList(QStringList& list, const QStringList& value);

    int rows_ = 1;
    int cols_ = 1;
    ArrayButtonLists lists_;
    QString hint_;
    bool showHint_ = true;
    ArrayCell pressed_;
    bool heldDown_ = false;
};
