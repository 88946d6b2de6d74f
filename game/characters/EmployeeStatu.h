#pragma once
#include <cstdint>

// What a worker is doing; the walking states have a per-frame handler, the "-ing" states wait
// for a timed sequence.
enum class EmployeeStatu : int32_t {
    None = 0,            // decide the next job
    GetFruit = 1,        // walking to a crop
    GetFruiting = 2,     // the harvest sequence runs
    SendFruit = 3,       // walking to a machine
    SendFruiting = 4,    // waiting until the machine has taken the load
    GetProduct = 5,      // walking to a machine's pick-up point
    GetProducting = 6,   // the product sequence runs
    SendProduct = 7,     // walking to a shelf's drop point
    SendProducting = 8,  // waiting until the shelf has taken the products
    Wander = 9,          // walking to the step-away point
};
