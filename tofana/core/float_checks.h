#pragma once
// Explicit checks for the floating-point faults that the workbench reports as messages
// ("Division by zero!!", "You can not enter any negative numbers nor letters!!"): a
// computation never goes on with an infinite or undefined value.
namespace tofana {

enum class FpFault { DivisionByZero, InvalidOperation };

struct FpError {
    FpFault fault;
};

// a / b; b = 0 throws DivisionByZero (InvalidOperation for 0 / 0).
double checkedDiv(double a, double b);
// Square root; a negative argument throws InvalidOperation.
double checkedSqrt(double x);

} // namespace tofana
