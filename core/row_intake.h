// RowIntake: the rows of a sheet being read from a book are checked in batches on a work crew
// while the reader goes on reading the next ones, so that opening a large sheet costs little more
// than reading its bytes. The verdict is the one a walk of the rows one by one gives: the first
// failing row (in row order) with its code, and, in row order, the rows before it that hold "=R:"
// cells (which only the reading thread may register).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class WorkCrew;

class RowIntake {
 public:
  // Makes a row read into its place ready for use and checks it against formats formats: 0 or
  // the row's negative code, with rowFuncs set when the row holds "=R:" cells. Called from
  // several threads at once, each on rows of its own, while the reader writes the rows after them.
  using Take = int (*)(uint8_t* row, int length, int formats, bool* rowFuncs);
  // The first failing row of the rows handed in so far (row -1: none).
  struct Verdict {
    int row = -1;
    int code = 0;
  };

  explicit RowIntake(Take take);
  ~RowIntake();
  RowIntake(const RowIntake&) = delete;
  RowIntake& operator=(const RowIntake&) = delete;

  // Rows in a batch of rows added one by one; a batch of fewer rows than kCrewRows is taken on
  // the reading thread until a crew has been started (starting threads would cost more).
  static constexpr int kBatchRows = 8192;
  static constexpr int kCrewRows = 2048;

  // A row read into its place: its bytes may not move or change, nor be read elsewhere, until
  // the verdict that covers it. Rows come in row order. False when no memory is had for it.
  bool Add(int row, uint8_t* place, int length);
  // Whether the open batch is full: then Hand it on.
  bool Full() const { return int(m_open.rows.size()) >= kBatchRows; }
  // Waits for the batch in the crew's hands, then gives it the open batch (or takes the open
  // batch here) and returns. formats: the format count of the open batch's rows. The verdict of
  // the rows taken so far (the open batch's comes with the next call).
  Verdict Hand(int formats);
  // Waits until every row added has been taken: the verdict of them all.
  Verdict Settle(int formats);
  // Rows that hold "=R:" cells, in row order, among the rows of the verdicts given so far (up to
  // a failing row); the caller takes them away.
  std::vector<int>& FuncRows() { return m_funcRows; }

 private:
  struct Row {
    uint8_t* place;
    int row;
    int length;
  };
  struct Part {
    Verdict failed;
    std::vector<int> funcRows;
  };
  struct Batch {
    std::vector<Row> rows;
    int formats = 0;
    std::vector<Part> parts;
  };
  // Takes the share of part (of parts) of the batch.
  void TakePart(Batch& b, int part, int parts) const;
  // The verdict of a batch taken; its rows with "=R:" cells go to m_funcRows.
  Verdict Collect(Batch& b);
  // Takes the open batch on this thread.
  Verdict TakeHere();
  // Waits for the batch in the crew's hands and takes its verdict; false once a row has failed.
  bool WaitForCrew();
  // Gives the open batch to the crew.
  void Post();

  Take m_take;
  std::function<void(int)> m_work;  // a crew's part of the busy batch
  Batch m_open;
  Batch m_busy;  // in the crew's hands while m_working
  bool m_working = false;
  Verdict m_failed;  // a failure found already: nothing after it counts
  std::vector<int> m_funcRows;
  // Last, so that it is gone (its threads joined) before the batches they read.
  std::unique_ptr<WorkCrew> m_crew;
};
