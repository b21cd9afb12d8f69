#pragma once
// The three kinds of fault the calculation and file code raise. They are thrown where the fault
// happens; only the outermost handler of a user event catches them and shows the message, so
// everything stored before the fault keeps its new value.

#include <stdexcept>
#include <string>

namespace skyvane {

class Fault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Division by zero, overflow or an invalid floating-point operation.
class ArithmeticFault : public Fault {
  public:
    using Fault::Fault;
};

// A text that had to be a number and is not.
class ConvertError : public Fault {
  public:
    using Fault::Fault;
};

// A file that cannot be created, opened, read or written in full.
class FileError : public Fault {
  public:
    using Fault::Fault;
};

} // namespace skyvane
