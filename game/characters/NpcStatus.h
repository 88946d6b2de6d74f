#pragma once
// The steps of a customer's visit, from walking the route to paying and walking on.
enum class NpcStatus {
    None = 0,
    Wandering = 1,          // walking the route
    EnterStore = 2,         // must choose a shelf queue position this frame
    ArrivingStore = 3,      // walking to a shelf queue position
    RotateToStore = 4,      // arrived in a queue (shelf or desk), turning to face it
    ArrivedStore = 5,       // standing in a shelf queue
    GetProduct = 6,         // the product is flying to the customer
    LeaveStore = 7,         // walking the route after leaving; doors are ignored
    ResetLine = 8,          // moved up in a shelf queue, walking to the new position
    MoveToCashDesk = 9,     // must choose a desk queue position this frame
    ArrivingCashDesk = 10,  // walking to a desk queue position
    ArrivedCashDesk = 11,   // standing in a desk queue
    ResetCashLine = 12,     // moved up in a desk queue, walking to the new position
    StartCashing = 13,      // at the head with a cashier present; payment starts this frame
    Cashing = 14,           // the payment sequence runs
};
