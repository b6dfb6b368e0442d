// The numbered conditions that are the program's one failure path.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

namespace morvel {

/// Condition codes raised or tested by the program.
namespace cond {
inline constexpr int16_t IllegalFunctionCall = 5;
inline constexpr int16_t Overflow = 6;
inline constexpr int16_t OutOfMemory = 7;
inline constexpr int16_t TypeMismatch = 13;
inline constexpr int16_t OutOfStringSpace = 14;
inline constexpr int16_t DeviceTimeout = 24;
inline constexpr int16_t DeviceFault = 25;
inline constexpr int16_t OutOfPaper = 27;
inline constexpr int16_t BadFileNumber = 52;
inline constexpr int16_t FileNotFound = 53;
inline constexpr int16_t BadFileMode = 54;
inline constexpr int16_t FileAlreadyOpen = 55;
inline constexpr int16_t DeviceIoError = 57;
inline constexpr int16_t DiskFull = 61;
inline constexpr int16_t InputPastEnd = 62;
inline constexpr int16_t BadFileName = 64;
inline constexpr int16_t TooManyFiles = 67;
inline constexpr int16_t DeviceUnavailable = 68;
inline constexpr int16_t DiskWriteProtect = 70;
inline constexpr int16_t DiskNotReady = 71;
inline constexpr int16_t DiskMediaError = 72;
inline constexpr int16_t PermissionDenied = 75;
inline constexpr int16_t PathAccessError = 76;
}  // namespace cond

/// The message of a code: the table's text, or "Unprintable error" for a code without one.
std::string_view conditionMessage(int code);

/// True for the codes after which the first condition of a cycle returns to the start screen:
/// TypeMismatch, FileNotFound, BadFileName, PermissionDenied and PathAccessError.
bool isRecoverable(int code);

/// A condition in flight: thrown where it arises, caught only by the job cycle's error policy.
/// `operation` names the operation that raised it (a string literal, shown in the report).
class ErrorCondition final : public std::exception {
 public:
  ErrorCondition(int16_t code, const char* operation) noexcept
      : code_(code), operation_(operation) {}
  /// A fault in the text of an outline of another program's format: the line of the file it is
  /// on (from 1) and what is wrong there (a string literal).
  ErrorCondition(int16_t code, const char* operation, int64_t line, const char* detail) noexcept
      : code_(code), operation_(operation), line_(line), detail_(detail) {}

  int16_t code() const noexcept { return code_; }
  const char* operation() const noexcept { return operation_; }
  /// The line the fault is on, 0 when the condition names none.
  int64_t line() const noexcept { return line_; }
  /// What is wrong on that line, or nullptr.
  const char* detail() const noexcept { return detail_; }
  std::string_view message() const noexcept { return conditionMessage(code_); }
  const char* what() const noexcept override { return message().data(); }

 private:
  int16_t code_;
  const char* operation_;
  int64_t line_ = 0;
  const char* detail_ = nullptr;
};

}  // namespace morvel
