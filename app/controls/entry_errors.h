// Exceptions that carry a user message from the data-entry code to the control that shows it.
#pragma once

#include <stdexcept>
#include <string>

namespace korva::app {

/// Base of every entry error; what() is the text shown to the user in an information box.
class EntryError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Raised when an entry text cannot be evaluated; the message starts with
/// "Entry could not be evaluated:" and a carriage return.
class EAssignError : public EntryError {
public:
  using EntryError::EntryError;
};

/// Raised when an entry that must be whole has a fractional part.
class EIntError : public EntryError {
public:
  using EntryError::EntryError;
};

/// Raised when an entry lies below the field's lower bound.
class EMinError : public EntryError {
public:
  using EntryError::EntryError;
};

/// Raised when an entry lies above the field's upper bound.
class EMaxError : public EntryError {
public:
  using EntryError::EntryError;
};

}  // namespace korva::app
