// A single Li-ion cell: state of charge, an open-circuit voltage curve, an
// internal resistance and a temperature. The charger model drives current
// into it (positive) or draws the system's load from it (negative). Host only.
#pragma once

#include <cstdint>

namespace board {

class BatteryModel {
  public:
    struct Config {
        uint32_t capacity_mah = 2000;
        float resistance_ohm = 0.08f;
        float temperature_c = 25.0f;
    };

    BatteryModel() = default;
    explicit BatteryModel(const Config& config) : config_(config) {}

    bool present() const { return present_; }
    // Inserts a cell whose open-circuit voltage is ocv_mv; removing it keeps
    // nothing.
    void insert(uint32_t ocv_mv);
    void remove();

    // Open-circuit voltage at the present state of charge.
    uint32_t ocv_mv() const;
    // Terminal voltage with current_ma flowing (positive: charging).
    uint32_t terminal_mv(int32_t current_ma) const;
    // 0 (empty) to 1 (full); slightly below 0 for a deeply discharged cell.
    float soc() const { return soc_; }
    void set_soc(float soc);
    float temperature_c() const { return config_.temperature_c; }
    void set_temperature_c(float c) { config_.temperature_c = c; }
    float resistance_ohm() const { return config_.resistance_ohm; }

    // current_ma for dt_ns: moves the charge.
    void flow(int32_t current_ma, uint64_t dt_ns);

    // The state of charge whose open-circuit voltage is ocv_mv.
    static float soc_for_ocv(uint32_t ocv_mv);

  private:
    Config config_;
    bool present_ = false;
    float soc_ = 0.0f;
};

}  // namespace board
