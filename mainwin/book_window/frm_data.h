// TfrmData: a book window. It shows one book at a time with its sheet tabs, the grid of the
// current sheet, two scroll bars, a tool bar and a status bar, and carries the file commands
// (new, open, save, save as, close, second window, switch books) and dropped files. The book and
// its sheets are borrowed from the start form. Split over frm_data*.cpp by concern.
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gridview/edit_overlay.h"
#include "mainwin/book_window/card_where.h"
#include "platform/ui/last_folder.h"

class BookGrid;
class CMyGlobal;
class CMyDB;
class CMyEdit;
class CMyKavDraw;
class EditHost;
class CMyLine;
class CMyObjSyori;
class QAction;
class QDialog;
class QImage;
class QLabel;
class QMenu;
class QScrollBar;
class QTabBar;
class QTimer;
class QToolButton;
class TfrmFind;
class TfrmList;
class TfrmMainKavEdit;
struct BookInfo;
namespace plat {
class Canvas;
struct LogFontW;
}

class TfrmData : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmData(TfrmMainKavEdit* owner);
  ~TfrmData() override;

  // ---- books (frm_data_file.cpp) ----
  void SetFormNo(int slot, int book);
  int GetFormNo() const { return m_slot; }
  int GetBookNo() const { return m_bookNo; }
  int ShowBook(int book);
  int OpenBook(const char16_t* path);
  int OpenBookPath(const char16_t* path);
  int SaveBook(int saveAs);
  int AskSaveBook(int book);
  void StoreTabIndex();
  void SetModifiedMark(int flag);
  // Dropped files: only the first is handled.
  void DropFile(const QStringList& paths);

  // Commands.
  void mnuFileNewClick();
  void mnuFileOpenClick();
  void tbtn_OpenClick();
  void mnuFileSaveClick();
  void tbtn_SaveClick();
  void mnuFileSaveAsClick();
  void tb_BookCloseClick();
  void mnuFileOpenFormClick();
  void mnuFileQuitClick();
  void popBookPopup();
  void mnuFileClick();
  void tab_MainChange();

  // ---- the hold while a macro runs (frm_data_hold.cpp) ----
  // What waits for a macro run to end.
  enum class MacroHold { View, HandOver };
  // The window's one gate, passed by every painting, resizing, showing, timer, scroll, card-list
  // and hand-over path: true when that path must wait. While a worker steps a macro it writes the
  // sheets, and reading a stored row rewrites it, so nothing on this thread reads a sheet then:
  // the path notes that the view is owed and returns, and the run's end lays the view out again.
  // A book handed over by another start waits for the whole run (its follow-up macro included),
  // whose end acts on the book the run began with.
  bool HoldsForMacro(MacroHold what);

  // ---- activation (frm_data.cpp, frm_data_clip.cpp) ----
  // This window became the active book window after the other one: the objects' scale, shared
  // by both windows, follows this window's zoom again, and objects copied in the other window
  // are not pasted here.
  void FormActivate();
  // A click activated the window: a copy source whose text another program has replaced on the
  // clipboard is forgotten.
  void FormMouseActivate();

  // ---- status (frm_data_status.cpp) ----
  void UpdateStatusBar(int mode);
  // A short outcome in panel 4 that survives count status refreshes.
  void ShowTransient(const QString& text, int count);

  // ---- painting, scrolling and mouse (frm_data_view.cpp) ----
  void Redraw(int statusArg);
  void ScrollToCell(int col, int row, int force, int statusArg);
  void MoveCursor(int col, int row);
  void UpdateScrollRanges();
  void StoreSheetView();
  void EditCursorCell();
  void FormResize();
  void FormPaint();
  void scr_RightChange();
  void scr_BottomChange();
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  void FormMouseDown(Qt::MouseButton button, int shift, int x, int y, bool doubleClick);
  void FormMouseMove(int shift, int x, int y);
  void FormMouseUp(Qt::MouseButton button, int shift, int x, int y);
  void FormMouseLeave();
  void Timer1Timer();
  void tbtn_FixClick();
  void mnuOptionViewUpClick(int tag);
  void mnuOptionColFixClick();
  // The zoom command: 0 back to 100 %, else a step in percent; the cursor stays in view.
  void ChangeZoom(int tag);
  // Cursor keys of the grid: the cursor moves one cell or a page and stays in view.
  bool MoveCursorByKey(int qtKey);

  // ---- drawing objects (frm_data_obj*.cpp) ----
  class CMyObjSyori& ObjectController();
  // The snap grid and the new objects' colours, widths and picture frame from the options.
  void ApplyObjectOptions();
  // The current sheet's object list, made and bound when it has none; -1 after a message when no
  // sheet tab is current.
  int EnsureObjectList();
  // kind 55 inserts a picture (path, or the picture dialog when null) at the cursor cell; any other
  // kind arms the controller for the next drag on the sheet.
  void PlaceObject(int kind, int subKind, const char16_t* path, int type);
  uint8_t ConvertBmpToJpeg(const std::u16string& bmpPath, const std::u16string& jpegPath, int quality);
  // The clipboard's picture as a new image object (a JPEG copy) at the cursor cell.
  void PasteClipboardImage();
  // The data menu opens: the sort item's caption, the card-mode enabling and the macro items.
  void mnuDataClick();
  // The sort and column tools of the edit and data menus: disabled in card mode.
  void EnableSheetTools();
  // Clears the object selection of the sheet at a tab position.
  void ClearObjectSelection(int position);
  void OpenObjectSetup(int x, int y);
  void EditObjectText(int x, int y);
  void tb_ObjSelClick();
  void popObjMenuPopup();
  void mnusObjZTopClick(int tag);
  void mnusImgFitSizeClick();
  void mnusObjSetupClick() { OpenObjectSetup(-1, -1); }
  void mnusObjTextClick() { EditObjectText(-1, -1); }
  QMenu* ObjectMenu() const { return popObjMenu; }
  QToolButton* ObjectSelectButton() const { return tb_ObjSel; }

  // ---- keys, cell editing, clipboard and undo (frm_data_keys/edit/clip/undo.cpp) ----
  // Key routing: a virtual-key code with the shift bits (1 Shift, 4 Ctrl).
  void FormKeyDown(int key, int shift);
  // Character routing: one typed character or control code.
  void FormKeyPress(char16_t key, int shift);
  void CommitEdit();
  void SetCursorCellText(const char16_t* text);
  bool IsEditing() const;
  CMyEdit* Editor() const { return m_edit.get(); }
  // Tells the input method where the caret went when it moved (open editor or cursor cell).
  void SyncInputMethod();
  static bool IsRightAligned(int alignment) { return alignment == 2; }
  void CopyRange(int cut, int textOnly, int kind);
  void PasteClipboard(int kind, int transposed);
  void PasteClipboardText(int mode, int transposed, int cardMode);
  void PasteCopySource(int mode);
  void DropCopySource(int redraw);
  int CopyEditorText();
  void PasteEditorText();
  void mnusColCopyClick(int tag);
  void mnusRowCopyClick(int tag);
  void mnusCellCopyClick(int tag);
  void mnusPasteClick(int tag);
  void mnusClearClick();
  void mnuEditUndoClick();

  // ---- grid context menus and the row, column and cell commands (frm_data_popup.cpp,
  //      frm_data_rows.cpp, frm_data_inspaste.cpp) ----
  // The menu a right press at grid point (x, y) opens, prepared but not shown.
  QMenu* GridPopupFor(int x, int y);
  void ShowGridPopup(int x, int y);
  void popRightColPopup();
  void popRightRowPopup();
  void mnusRowRecInsClick(int tag);
  void mnusRowRecDelClick();
  void mnusColInsColClick(int tag);
  void mnusColDelColClick();
  void mnusAreaInsRowClick(int tag);
  void mnusRowDefHeightClick();
  void mnusColInsPasteClick();
  void mnusRowInsPasteClick();
  void mnusTabNameCopyClick();
  // Column filters (frm_data_filter.cpp): marks the rows the current sheet's conditions hide;
  // the number of rows marked.
  int ApplyFilters();
  static uint8_t TestFilterCondition(const char16_t* text, const char16_t* keyword, uint8_t except,
                                     int32_t kind);
  void mnusColFilterClearClick();
  // Shows the sheet whose name the cursor cell holds.
  void mnusCellSheetMoveClick();

  // ---- edit and data menus (frm_data_menus_edit.cpp, frm_data_editmenu.cpp, frm_data_tools.cpp) ----
  void mnuEditClick();
  void mnuEditAutoSeqClick();
  void mnuEditNullValClick();
  void mnuEditSisokuClick();
  void menuEditChgUpperCaseClick(int tag);
  void mnuEditColUnionNONClick(int tag);
  void mnuEditDivSpcClick(int tag);
  void mnuEditCmpClick();
  void mnuEditGroupClick();
  void mnuDataGetLenMoziiClick(int tag);
  // Tag 0 text ascending, 1 text descending, 2 numbers ascending, 3 numbers descending; flag 1
  // sorts from the cursor row when one row is selected.
  void SortCommand(int tag, int flag);
  void mnuDataSortUpClick(int tag);
  void mnusSortUpClick(int tag);
  void mnusColAutoSizeClick();
  void mnusRowViewOnClick();
  void mnusRowViewOffClick();
  void tb_RetClick();
  void ClearAllFilters();
  // The one-line input of the commands that ask for a value, starting from *text: 1 and the text
  // after OK, else 0.
  int AskInput(const std::u16string& title, int maxLength, std::u16string* text);
  // Tests answer the one-line input themselves.
  void SetInputAsker(std::function<int(const std::u16string&, int, std::u16string*)> asker);

  // ---- import and export (frm_data_import.cpp, frm_data_export.cpp) ----
  void mnuFileImpClick();
  void tbtn_ExpClick();
  // The print preview of the current sheet; cardOnly 1 keeps a card sheet to the card shown.
  void tbtn_PreviewClick(int tag);
  void ShowPreview(int cardOnly);
  // Kind 1 comma-separated, 2 tab-separated: into a new sheet. 0 after an import of the whole
  // file; -1 when no sheet was added, or when the import stopped (the new sheet keeps what was
  // read before the stop).
  int ImportFile(const char16_t* path, int kind);
  // Into the current sheet; 0, or -1 after a message (the cells stored before a stop stay).
  int ImportDelimitedText(const char16_t* path, int code, int kind);
  int ExportDelimitedText(const char16_t* path, int code, int kind);
  // 0; -1 the writer could not write (it told why); -2, -3, -4 a sheet entry or model is missing.
  int ExportXml(const char16_t* path, int allSheets);
  // What the import and export file dialogs show and report: filter is 1-based, the chosen one
  // on return.
  struct FileKindDialog {
    bool save = true;
    QString title;
    QStringList captions;
    QStringList patterns;
    int filter = 1;
    QString proposed;
    QString defaultExt;
    // Which dialog it is (the import leaves the default); the folder it starts in is filled in
    // when it is shown: that kind's last folder this run, empty for the working folder.
    plat::FileDialogKind kind = plat::FileDialogKind::Import;
    QString startFolder;
  };
  // Tests answer the import, export and picture dialogs themselves (empty = cancelled).
  void SetKindChooser(std::function<QString(FileKindDialog&)> chooser);
  // ---- filters and extraction (frm_data_filter.cpp, frm_data_extract*.cpp) ----
  void OpenFilterDialog(int showConditions);
  void tb_FilterClick(bool down);
  void mnuDataCardOutClick();
  int ExtractRecords(const CardWhere* conditions, int count);
  int ExtractCardRecords(CMyDB* data, const CardWhere* conditions, int count);
  // Tests play the filter and extraction dialogs themselves instead of their modal loops.
  void SetDialogRunner(std::function<void(QDialog&)> runner);
  QToolButton* FilterButton() const { return tb_Filter; }
  const ExtractMemory& PreviousExtraction() const { return m_prevExtract; }

  // ---- find and replace (frm_data_find*.cpp) ----
  // mode 0 repeats the condition in direction (1 or -1), 1 opens the find dialog, 2 the replace
  // dialog; notFoundMode is 0 (the selection and the across-sheets flag decide).
  void FindCommand(int mode, int direction, int notFoundMode);
  // One search without replacing or colouring (-1 up, 1 down, 9 from the top): 1 found, 0 not
  // found, -1 failure, -9 no condition.
  int FindNext(int mode);
  // Replaces the match at the cursor: 1 replaced, 0 none there, -1 failure, -2 not replacing.
  int ReplaceOne();
  // Makes the next (previous; 9 from the first) sheet holding a match current: 1 switched, 0
  // none, -1 or -2 the sheet table is damaged.
  int FindNextSheet(int direction, int tab, uint8_t replace);
  int SheetHasMatch(CMyDB* sheet, uint8_t replace);
  void mnuFindClick();
  void mnuFindSheetDownClick();
  // The one find dialog, made on first use.
  TfrmFind* FindDialog();
  // Tests run the dialog themselves instead of its modal loop.
  void SetFindDialogRunner(std::function<void(TfrmFind&)> run);

  // ---- sheet tabs and sheet commands (frm_data_tabs*.cpp) ----
  // Before a tab change made by the user: stores the edit, the open record and the view left.
  void tab_MainChanging();
  bool SelectSheetByIndex(int position);
  bool SelectSheetByName(const std::u16string& name);
  // Mode 0 chooser, 1 first, 2 back, 3 last, 4 the sheet named in the cursor cell, 5 position;
  // the new tab position, or -1 when nothing changed.
  int SelectSheet(int mode, int position);
  // A new sheet at the end, shown; mode non-zero marks it as made by import or extraction.
  int AddSheet(const char16_t* sourceName, int mode);
  void mnusTabNewClick();
  void mnusTabDelClick();
  void mnusTabNameChgClick();
  void mnusTabCrDefClick(int tag);
  void mnusTabLockClick();
  void PopupMenu2Popup();
  void mnusSheetCopyClick();
  void mnusAllDelClick();
  // Card links of the book's sheets after a sheet was deleted (operation 0) or moved (1).
  void RenumberCardLinks(int operation, int from, int to);
  void ResetCardModes();
  // Dragging a tab onto another: the tab under a tab-bar point (-1 none), the drop, the end.
  int tab_MainDragOver(const QPoint& point);
  void tab_MainDragDrop();
  void tab_MainEndDrag();
  int GetDragPosition() const { return m_dragPos; }
  // The fill colours of a tab of the given tab colour when selected and when not.
  static void TabColors(int tabColor, QColor* selected, QColor* other);
  void tab_MainDrawTab(class QPainter& painter, int index);
  // The tab menu, built on first use.
  QMenu* TabPopup();
  // Tests answer the sheet chooser themselves (set hover, click or cancel on it).
  void SetSheetChooser(std::function<void(class TfrmSheetSel&)> chooser);
  // The font and text colour of the selected cells.
  void ChooseCellFont();

  // ---- backups, recent files and favourites (frm_data_backup.cpp, frm_data_recent.cpp) ----
  // Copies the file about to be overwritten into the backup folder: 1 when a copy was made.
  int AutoBackup(const std::u16string& path);
  void mnuFileBkFileOpenClick();
  void popBookHistClick();
  // A recent-file item was chosen; tag 0 is the newest entry.
  void popMenuHistPath1Click(int tag);
  void popBookFavoriteClick();
  void BuildFavoriteMenu();
  void OpenFavorite(QAction* item);
  void popBookFavoriteAddClick();
  void popBookFavoriteEditClick();
  QMenu* HistoryMenu() const { return popBookHist; }
  QMenu* FavoriteMenu() const { return popBookFavorite; }
  // The modal dialogs of these commands run through this; tests drive the dialog instead.

  // ---- help menu and detail window (frm_data_help.cpp) ----
  void mnusDataDetailClick();
  void mnuHelpAboutClick();
  void mnuHelpHelpMokujiClick(int tag);

  // ---- cell functions (frm_data_func.cpp) ----
  // The set-up dialog of a function kind (the item's tag), its text written into the selection.
  void mnusCalRSumClick(int tag);
  void popCalPopup();
  void mnuDataCalRunClick();
  QMenu* CalMenu() const { return popCal; }

  // ---- user-defined keys (frm_data_userkey.cpp) ----
  void mnuOptionUserKeyClick();
  // Carries out the code of a user key: 0 when it ran (or its own command refused), -1 after
  // a refusal message.
  int RunUserKey(int32_t code);
  // A format code on the selection: 0 applied, -1 refused with a message (objects are selected),
  // -2 the code carries no format.
  int ApplyUserKeyFormat(int32_t code);

  // ---- macros (frm_data_macro*.cpp) ----
  // Runs a compiled macro (null: the run dialog chooses it): 1 when it ended with a valid
  // quit_macro whose name went into *nextName, 0 after a run or a reported failure, -1 when a tab
  // has no sheet record.
  int RunMacroFile(const char16_t* name, int param, std::u16string* nextName, int target);
  // Runs the macro and at most one quit_macro follow-up.
  int RunMacro(const char16_t* name, int param, int target);
  // Writes, compiles and runs the book macro; 0 started, refused or not confirmed, -1 failure.
  int RunBookMacro(int param);
  int WriteBookMacroSource(const std::u16string& path);
  void ShowCompileLog();
  void mnuMacroRunClick(int tag);
  void mnuMacroStRunClick();
  void mnuMacroBooKyokaClick();
  void mnuMacroListReViewClick();
  void mnuMacroBookEditClick();
  void mnuMacroClick();
  void mnuMacroAddClick();
  void mnuMacroModeBtnEditClick();
  void mnuMacroListEditClick();
  void mnuMacroListDataNewClick();
  void mnuMacroListDataEditClick(int tag);
  int EditListDataFile(const std::u16string& path);
  // Fills the macro items of a run-list menu from its list file when they are stale.
  void BuildRunListMenu(int slot, QMenu* menu, int first);
  void InvalidateRunListMenus();
  // The run-list menu of a slot (0..9), for tests.
  QMenu* RunListMenu(int slot) const { return slot >= 0 && slot < 10 ? m_runListMenus[slot] : nullptr; }
  TfrmList* QuitList() const { return m_quitList.get(); }
  // Runs a dialog of the macro commands modally (or through the tests' runner).
  void RunMacroDialog(QDialog& dialog);
  // Tests answer the macro dialogs (run dialog, list dialogs, book macro editor, log window).
  void SetMacroDialogRunner(std::function<void(QDialog&)> runner) { m_macroRunner = std::move(runner); }
  // ---- card mode (frm_data_card*.cpp) ----
  // The data sheet linked to the current sheet, or null; show 1 tells the user what is missing.
  CMyDB* GetCardDataSheet(int show);
  void SwitchCardMode(int on);
  // Brings the tool panel in line with the current sheet; 1 when the panel changed.
  int RefreshCardState(int force);
  // Kinds below 10 page by CMyDB::MoveCard, 10 and above by visible records.
  void CardMoveCommand(int kind, int value);
  void UpdateCardPageLabel();
  void SetCardListScroll(CMyDB* data);
  void tb_CardModeClick();
  void mnuCardClick();
  void mnuCardONOFFClick();
  void mnuCardPagePrevClick(int tag);
  void mnuCardNewClick();
  void mnusCardFieldSelClick();
  void mnuCardFieldSetClick() { mnusCardFieldSelClick(); }
  void mnuCardLinkRenClick();
  void mnuCardOptionClick();
  // The card list: painting, the pointer over it, a click on a line, its scroll bar.
  void pai_LinkCardPaint(plat::Canvas& dc);
  void pai_LinkCardMouseMove(int x, int y);
  void pai_LinkCardMouseDown(int x, int y);
  void scr_LinkCardChange();
  // A click on cell (column, row) of the card palette.
  void CardPaletteClick(int column, int row);
  // What the tool panel shows: 0 the format palette, 1 the object palette, 2 the card palette.
  int GetPaletteMode() const;
  QToolButton* CardModeButton() const { return tb_CardMode; }
  QLabel* CardPageLabel() const { return lbl_CardPage; }
  QLabel* CardLinkLabel() const { return lbl_CardLink; }
  QWidget* CardList() const;
  const QImage& CardListImage() const;
  QScrollBar* CardListBar() const { return scr_LinkCard; }

  // ---- tool panel and palette (frm_data_tool.cpp) ----
  // Collapses or expands the tool panel and gives the grid the room.
  void ToggleToolPalette();
  // Collapses the panel when it is shown, expands it when it is collapsed.
  void LayoutToolPanel();
  bool IsToolPanelShown() const;
  void pai_ToolMouseDown(Qt::MouseButton button, int shift, int x, int y);
  void pai_ToolMouseMove();
  void pan_ToolClick();
  void img_ToolBtMouseDown(int x);
  class ToolPalette* ToolPaletteBox() const { return pai_Tool; }
  int GetLineStyle() const { return m_lineStyle; }
  // The object palette's symbol set (frm_data_tool_objects.cpp): "data/default.mkp" of the
  // program folder at creation, another set through the chooser; its figures are painted over
  // the object palette's picture.
  void ChooseSymbolSet();
  void pai_ToolPaint(plat::Canvas& dc);
  class CMyPathData& SymbolSet() const { return *m_symbols; }
  // The font dialog for the selected drawing objects; nothing without one.
  void ChooseObjectFont();

  // ---- options dialog (frm_option_exchange.cpp) ----
  // Opens the options dialog on a page and applies what it confirms.
  void ExchangeOptions(int page);
  void mnuOptionOptionClick();

  // ---- what tests and the start form read ----
  BookGrid* Grid() const { return m_grid.get(); }
  BookInfo* Book() const { return m_book; }
  TfrmMainKavEdit* MainForm() const { return m_main; }
  CMyDB* CurrentDB() const { return m_db; }
  QTabBar* Tabs() const { return tab_Main; }
  QString StatusText(int panel) const;
  QString PositionText() const;
  QScrollBar* RowBar() const { return scr_Right; }
  QScrollBar* ColBar() const { return scr_Bottom; }
  QTimer* AutoScrollTimer() const { return Timer1; }
  QAction* FindMenuAction(const QString& caption) const;
  // The book file dialogs: tests replace them with a fixed answer (empty = cancelled); they get
  // the path the dialog starts at.
  void SetPathChooser(std::function<QString(bool save, const QString& start)> chooser);

  // The grid area widget forwards its events here (frm_data_view.cpp).
  class GridWidget;

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // A composition opens the editor and is drawn at its caret; committed text arrives as typed
  // characters.
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // frm_data.cpp
  void FormCreate();
  void BuildLayout();
  // frm_data_menus.cpp
  void BuildMenus();
  void BuildToolBar();
  void AddLaterMenu(QMenu* menu, const QString& caption);
  // frm_data_file.cpp
  bool FormCloseQuery();
  void FormClose();
  // The close has handed the window back: its book is closed, its slot free, the program's
  // registry perhaps reset, and the window waits for its deletion. A closed window touches
  // nothing of the program it belonged to, whatever the window system still delivers (an
  // activation or keys it queued behind the close, the pointer over the grid): from here on
  // every event for the window or anything it owns (its widgets, timers, actions and dialogs)
  // stops at one gate on the application, but their deletion (frm_data.cpp).
  void ShutOutLateEvents();
  QString ChoosePath(bool save, const QString& proposed);
  int OtherSlotBook() const;
  CMyLine* Sheets() const;
  void BindSheetAt(int position);
  // frm_data_keys.cpp, frm_data_edit.cpp, frm_data_undo.cpp
  void MoveByKey(int key, int ctrl, int shift);
  // Opens the editor on the cursor cell: on its text with the caret at the end, or empty for
  // typing that replaces the text.
  void OpenEditor(bool withText);
  // Ends a composition the input method was making for an edit that ends: keep commits it into
  // the editor first, else it is dropped.
  void EndComposition(bool keep);
  // Where the input method's caret is, in window coordinates: the open editor's caret (at the
  // composition's cursor while composing), else the cursor cell's.
  QRect InputCursorRect();
  void RowKeyCommand(char16_t key);
  void RepaintGrid(int full);
  void PlayBackUndo(CMyDB* db, const struct UndoStep* step);
  void AttachEditor();
  // Presents the cell editor on the grid area and feeds its Right key straight back.
  std::unique_ptr<EditHost> m_editHost;
  // An edit opened by the window and not yet stored or discarded.
  bool m_editPending = false;
  // What the input method is composing into the open editor.
  edit_overlay::Composition m_comp;
  // The caret rectangle last reported to the input method.
  QRect m_imeRect;
  // frm_data_view.cpp
  void SetBarsFromGrid();
  int NextVisibleRow(int from, int step) const;

  TfrmMainKavEdit* m_main;
  int m_slot = -1;
  int m_bookNo = -1;
  BookInfo* m_book = nullptr;
  CMyDB* m_db = nullptr;
  int m_sheetIndex = -1;
  int m_updating = 0;
  int m_screenWidth = 0, m_screenHeight = 0;
  int m_transientCount = 0;
  int m_cardPage = -1;
  int m_currentTab = 0;
  int m_mousePlace = 0;
  int m_autoX = 0, m_autoY = 0, m_prevAutoX = 0, m_prevAutoY = 0;
  bool m_hasPrevAuto = false;
  int m_pressX = 0, m_pressY = 0;
  int m_paletteButton = -1;
  bool m_closing = false;
  // The gate ShutOutLateEvents installs; null while the window is open.
  std::unique_ptr<QObject> m_lateEventGate;
  std::unique_ptr<BookGrid> m_grid;
  std::unique_ptr<CMyEdit> m_edit;
  std::function<QString(bool, const QString&)> m_chooser;

  // Controls with the design's names.
  GridWidget* pai_Grid = nullptr;
  QLabel* lbl_XY = nullptr;
  QLabel* lbl_Data = nullptr;
  QTabBar* tab_Main = nullptr;
  QScrollBar* scr_Right = nullptr;
  QScrollBar* scr_Bottom = nullptr;
  QLabel* StatusBar1[5] = {};
  QToolButton* tbtn_Book = nullptr;
  QToolButton* tbtn_Open = nullptr;
  QToolButton* tbtn_Save = nullptr;
  QToolButton* tb_BookClose = nullptr;
  QToolButton* tbtn_Fix = nullptr;
  QToolButton* tb_Ret = nullptr;
  QMenu* popBook = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* mnuFileNew = nullptr;
  QAction* mnuFileOpen = nullptr;
  QAction* mnuFileSave = nullptr;
  QAction* mnuFileSaveAs = nullptr;
  QAction* mnuFileCardPreview = nullptr;
  QAction* mnuFileOpenForm = nullptr;
  QAction* mnuFileClose = nullptr;
  QAction* mnuFileQuit = nullptr;
  QAction* mnuOptionColFix = nullptr;
  QTimer* Timer1 = nullptr;
  // Grid context menus, built on first use.
  void BuildGridPopups();
  void PrepareInsertCopied(QAction* item, int columns);
  // The sorting, sizing and row-view items of the column and row menus.
  void AddRowColumnTools();
  void BuildEditMenus();
  void RepaintAll();
  // Runs a tool of the grid view on the selection; the book is marked modified when the result
  // is at least changedFrom.
  int RunTool(const std::function<int(CMyKavDraw&)>& tool, int changedFrom = 0);
  std::function<int(const std::u16string&, int, std::u16string*)> m_asker;
  QMenu* mnuEdit = nullptr;
  // A row, column or shift command of the grid view: the edit is stored and the copy forgotten
  // first, the book marked modified when the command did not refuse.
  // dropObjectCopy: the command also empties the object copy buffer (row delete, column insert
  // and delete).
  void RunStructureCommand(const std::function<int(CMyKavDraw&, plat::Canvas&)>& command,
                           bool dropObjectCopy = false);
  // Inserts the copied whole rows (columns 1) at the selected rows (columns).
  void InsertCopied(int columns);
  QMenu* popRightDet = nullptr;
  QMenu* popRightCol = nullptr;
  QMenu* popRightRow = nullptr;
  QMenu* popRightAll = nullptr;
  QAction* mnusColInsPaste = nullptr;
  QAction* mnusRowInsPaste = nullptr;
  QAction* mnusColFilterClear = nullptr;
  // import and export
  // Adds a sheet made by an import or an extraction (named after sourceName, or "SheetN" when it
  // is empty) and makes it current; 0, or -1 after a message.
  int AddImportSheet(const std::u16string& sourceName);
  // Removes the sheet at position from the tabs and the book, showing the tab at show first.
  void RemoveSheetAt(int position, int show);
  // The chosen file of the dialog (the test's chooser, else ShowKindDialog), which starts in the
  // folder last chosen with its kind.
  QString ChooseKindPath(FileKindDialog& dialog);
  QString ShowKindDialog(FileKindDialog& dialog);
  std::function<QString(FileKindDialog&)> m_kindChooser;

  // ---- find and replace (frm_data_find*.cpp) ----
  void BuildFindMenu();
  // The process's find condition (the settings object); null without one.
  CMyGlobal* FindCondition();
  // The find steps from a start: 1 found, 0 not found, -1 failure (reported).
  int RunFindSteps(int step, int col, int row, uint8_t replace, uint8_t replaceNow, uint8_t mark,
                   int notFoundMode);
  void FindAll();
  bool SwitchSheetForFind(int tab);
  void FindStatus(const char16_t* text, bool beep);
  std::function<void(TfrmFind&)> m_findRunner;
  bool m_findPlaced = false;
  QAction* mnuFindSheetDown = nullptr;

  // ---- sheet tabs (frm_data_tabs*.cpp) ----
  void SetUpTabs();
  int ChooseSheet();
  int m_dragPos = -1;
  std::function<void(class TfrmSheetSel&)> m_sheetChooser;
  bool ChooseFont(plat::LogFontW& font, int32_t& colour);
  QMenu* PopupMenu2 = nullptr;
  QAction* mnusTabLock = nullptr;
  QAction* mnusTabDel = nullptr;

  // backups, recent files and favourites
  void BuildRecentMenus();
  int m_backupCounter = 0;
  int m_favoriteBuilt = 0;
  QMenu* popBookHist = nullptr;
  QAction* popMenuHistPath[5] = {};
  QMenu* popBookFavorite = nullptr;

  // ---- filters and extraction ----
  void RunDialog(QDialog& dialog);
  // Copies count rows of source from row first into the rows of target from row at.
  static void CopyRowsInto(CMyDB* source, int first, CMyDB* target, int at, int count);
  std::function<void(QDialog&)> m_dialogRunner;
  QToolButton* tb_Filter = nullptr;
  ExtractMemory m_prevExtract;

  // ---- macros ----
  void BuildMacroMenu();
  // Makes a run-list sub-menu: its first item opens the run dialog for the slot.
  QMenu* AddRunListMenu(QMenu* parent, int slot, const char* name, const char* caption);
  // Inserts the run item for the slot at the top of an existing menu.
  void AddRunListItem(QMenu* menu, int slot, const char* caption);
  // Fills the interpreter's sheet table from the tabs; false (after the message) when a tab lacks
  // its sheet record.
  bool AddMacroSheets(class CMyMacro& macro);
  void ShowQuitList(const std::u16string& text);
  int m_lastMacroRow = -1;
  std::unique_ptr<TfrmList> m_quitList;
  uint8_t m_runListBuilt[10] = {};
  QMenu* m_runListMenus[10] = {};
  int m_runListFirst[10] = {};
  std::function<void(QDialog&)> m_macroRunner;
  // ---- card mode (frm_data_card*.cpp) ----
  class CardListWidget;
  // The card labels over the palette and the card list under it, in the tool panel.
  void BuildCardPanel();
  // Shows the card labels and the list as the panel and the palette mode call for.
  void PlaceCardControls();
  void BuildCardMenu(QMenu* menu);
  void BuildCardButton(class QToolBar* bar);
  // Puts the tool panel into the card palette (on) or back to the normal palette.
  void ShowCardPalette(bool on);
  void RepaintCardList();
  int m_cardListFirst = 0;
  int m_cardListHighlight = -1;
  // Macro runs of this window under way, and whether a held path owes the view a new layout.
  int m_macroRuns = 0;
  bool m_viewOwed = false;
  // The view after a worker's run: laid out again, with the card list.
  void ReleaseHeldView();
  int m_cardListLines = 0;
  CardListWidget* pai_LinkCard = nullptr;
  QScrollBar* scr_LinkCard = nullptr;
  QLabel* lbl_CardPage = nullptr;
  QLabel* lbl_CardLink = nullptr;
  QToolButton* tb_CardMode = nullptr;
  QAction* mnuCardONOFF = nullptr;
  QMenu* mnuCard = nullptr;

  // ---- cell functions (frm_data_func.cpp) ----
  void BuildCalButton(class QToolBar* bar);
  QToolButton* tb_Cal = nullptr;
  QMenu* popCal = nullptr;

  // ---- tool panel ----
  void BuildToolPanel(class QHBoxLayout* row);
  void FormatPaletteClick(int col, int row, int previous);
  // Puts the palette into mode; its line-style marks show only on the format palette of an open
  // panel.
  void SetPaletteMode(int mode);
  void ShowPaletteMarks();
  QWidget* pan_Tool = nullptr;
  QWidget* pan_ToolBt = nullptr;
  QWidget* img_ToolBt = nullptr;
  class ToolPalette* pai_Tool = nullptr;
  // Border tools draw thin (1) or thick (3) lines.
  int m_lineStyle = 1;
  bool m_toolShown = true;
  // The object palette's figure cells and the object side of the format palette.
  void LoadSymbolSet();
  void SymbolPaletteClick(int col, int row);
  std::unique_ptr<class CMyPathData> m_symbols;

  // ---- drawing objects ----
  // Binds the controller to the current sheet's list (none: unbound), so no event reaches a list
  // that a sheet switch or a close has replaced.
  void SyncObjectList();
  // The object layer's part of a grid press; true when it took the press.
  bool ObjectMouseDown(int x, int y, int shift);
  void ObjectPaletteClick(int col, int row);
  // Ctrl+A/C/V/X with the editor closed: true when the objects took the key.
  bool ObjectClipboardKey(char16_t key);
  void ArmObject(int kind, int subKind, int type);
  void BuildObjectMenu();
  void BuildObjectButton(class QToolBar* bar);
  std::unique_ptr<class BookObjectLayer> m_objLayer;
  QToolButton* tb_ObjSel = nullptr;
  QMenu* popObjMenu = nullptr;
  QAction* mnusObjZTop = nullptr;
  QAction* mnusObjZBack = nullptr;
  QAction* mnusImgFitSize = nullptr;
  QAction* mnusObjText = nullptr;
  QAction* mnusObjSetup = nullptr;

  // ---- options dialog ----
  void FillRecordPage(class TfrmOption& dialog);
  // The page the options dialog showed when it last closed in this window.
  int m_optionPage = 0;
};
