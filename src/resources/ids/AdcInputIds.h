#pragma once
// ADC_INPUT.

namespace galvo::adc_input_ids {

inline constexpr int kInputList = 101;

}  // namespace galvo::adc_input_ids
