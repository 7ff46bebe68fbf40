#pragma once
// Orvex::CLineCodeDlg ("画线结果"): lists stocks with drawn-line results,
// one row per entry, in two tabs: "全部" (every entry) and "自选" (entries
// whose stock is in the watch list). A double click on a row replaces all
// K-line lines of the entry's stock (every period) by the lines handed in
// for it and asks the screen group ("SwitchView") for the K-line view of
// the stock in the entry's period. Layouts create it by class name through
// its invokable (screen group, message group, parent) constructor; it
// registers itself with the context's dialog list. GUI thread only.

#include <quote/orvex_global.h>

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <vector>

class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace Orvex {

class COrvexGlobal;

// One entry of the list.
struct LineCodeInfo {
  qint64 key = 0;  // the communicator's stock key
  qint16 market = 0;
  char code[32] = {};
  // period * 1,000,000 + candle kind * 10,000 + a remainder; candle kind
  // 1 bullish, 2 bearish.
  quint32 info = 0;
};

// A line handed in from outside for one stock.
struct DRAWLINEEX {
  qint64 key = 0;
  qint8 market = 0;
  char code[32] = {};
  char acCode[33] = {};  // the formula object the line belongs to
  qint16 period = 0;
  qint32 kind = 0;
  qint32 timeS = 0;
  float priceS = 0;
  float ratio = 0;
  qint32 timeE = 0;
  float priceE = 0;
  qint64 timeR[10] = {};
  float priceR[10] = {};
  quint32 color = 0;
};

}  // namespace Orvex

class Ui_CLineCodeDlg {
 public:
  QVBoxLayout* verticalLayout;
  QTabWidget* tabWidget;
  QWidget* tab;
  QVBoxLayout* tabLayout;
  QTableWidget* tableWidget;
  QWidget* tab2;
  QVBoxLayout* tab2Layout;
  QTableWidget* tableWidget2;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

namespace Orvex {

class ORVEX_EXPORT CLineCodeDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kColumns = 6;

  // Over the process's context.
  Q_INVOKABLE CLineCodeDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent = nullptr);
  CLineCodeDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup, QWidget* parent = nullptr);
  ~CLineCodeDlg() override;

  // Stores the entries and fills both tables.
  void setCodeList(std::vector<LineCodeInfo> list);
  // Stores the lines a double click applies.
  void setDrawLine(std::vector<DRAWLINEEX> lines);
  void RefreshCodeList();
  // Applies entry `index`; nothing for an index outside the entries.
  void ShowDrawline(int index);
  // Takes nothing from the text.
  void ParseCodeList(QByteArray text);

  void OnItemDoubleClicked(int row, int column);
  // Applies the entry whose index the row of the watch-list table stores.
  void OnItemDoubleClicked2(int row, int column);

  QTableWidget* allTable() const;
  QTableWidget* watchTable() const;
  QTabWidget* tabs() const;
  QByteArray screenGroup() const { return screenGroup_; }
  QByteArray msgGroup() const { return msgGroup_; }

 private:
  // Writes entry `index` into `row` of `table`; `seen` holds the keys
  // numbered so far and their counts, in order of first appearance.
  void fillRow(QTableWidget* table, int row, int index, std::vector<std::pair<qint64, int>>& seen);

  COrvexGlobal& context_;
  std::vector<LineCodeInfo> codeList_;
  std::vector<DRAWLINEEX> lines_;
  Ui_CLineCodeDlg ui_;
  QByteArray screenGroup_;
  QByteArray msgGroup_;
};

}  // namespace Orvex
