// TfrmSelKigo: the symbol-set chooser ("記号選択"). Lists the sets of the program's "data" folder
// by title, previews the one clicked and returns its path.
#pragma once
#include <QDialog>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/path_data.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

class TfrmSelKigo : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSelKigo(QWidget* owner);
  ~TfrmSelKigo() override;

  // 1 after OK on a chosen set, else 0.
  int GetOkResult() const { return m_nResult; }
  // Program folder + "data/" + the chosen file name.
  std::u16string GetFilePath() const { return m_filePath; }

  // --- handlers ---
  void FormCreate();
  void FillList();
  void ShowSelected();
  // Paints the preview of the loaded set into the image.
  void pai_ToolPaint(QImage& image);
  void cmd_OkClick();
  void cmd_CancelClick();
  void FormClose();
  static bool ReadTitle(const std::u16string& path, std::u16string& title) {
    return CMyPathData::ReadTitle(path, title);
  }

  // The file names listed, in list order.
  const std::vector<std::u16string>& FileNames() const { return m_files; }
  CMyPathData* Preview() { return m_preview.get(); }

  QLabel* lbl_Sample;
  QWidget* pai_Tool;
  QLabel* lbl_Select;
  QListWidget* lst_Select;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 private:
  std::unique_ptr<CMyPathData> m_preview;
  std::vector<std::u16string> m_files;
  std::u16string m_filePath;
  int m_nResult = 0;
};
