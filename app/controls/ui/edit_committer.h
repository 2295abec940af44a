// The explicit commit of a child window's edits: run when another child window becomes
// active, when a menu of the main window opens, and before the file commands, a run and
// closing the program.
#pragma once

namespace korva::ui {

/// A child window that holds edits not yet stored in the project.
class TEditCommitter {
public:
  virtual ~TEditCommitter() = default;
  /// Stores the edits in progress into the project. Returns false, after showing the entry
  /// error and keeping the focus on the bad entry, when an entry cannot be stored.
  virtual bool commitEdits() = 0;
};

}  // namespace korva::ui
