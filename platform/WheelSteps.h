#pragma once
// Wheel angle (Qt's units, 120 per notch) turned into whole steps: high-resolution wheels and
// touchpads send fractions of a notch, which add up; a turn in the other direction drops what was
// left of the last one. One accumulator per control that listens to the wheel.

namespace varnel {

class TWheelSteps {
  public:
    static constexpr int Notch = 120;

    // Adds angleDelta and returns the whole steps it completes: positive forward (away from the
    // user), negative backward, 0 while less than a notch has gathered.
    int Add(int angleDelta) {
        if ((angleDelta > 0 && Remainder < 0) || (angleDelta < 0 && Remainder > 0)) Remainder = 0;
        Remainder += angleDelta;
        const int steps = Remainder / Notch; // truncates toward zero: the sign's remainder stays
        Remainder -= steps * Notch;
        return steps;
    }
    void Reset() { Remainder = 0; }
    int Pending() const { return Remainder; }

  private:
    int Remainder = 0;
};

} // namespace varnel
