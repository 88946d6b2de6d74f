#pragma once
// Registers the customer, door, room registry, cash desk and cashier components by name.
void RegisterCustomerComponents();
