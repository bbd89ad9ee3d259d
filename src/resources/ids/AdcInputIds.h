#pragma once
// ADC_INPUT and ADC_INPUT_SMU.

namespace galvo::adc_input_ids {

inline constexpr int kInputList = 101;
// ADC_INPUT_SMU only: the potential read now, at open circuit.
inline constexpr int kReading = 102;

}  // namespace galvo::adc_input_ids
