// Cashier: the serving animation's on/off timing. The reset is a routine so that a later Cash()
// can replace it and the animation never blinks off between customers.
#include "game/characters/Cashier.h"

#include "engine/anim/Animator.h"

void Cashier::OnStart() {
    if (engine::Animator* own = GetComponent<engine::Animator>()) animator = own;
}

void Cashier::Cash() {
    if (engine::Animator* a = animator.get()) a->SetBool("Cash", true);
    if (CashFalseCor) StopRoutine(CashFalseCor);
    CashFalseCor = StartRoutine(DelaySetCashFasle());
}

engine::Routine Cashier::DelaySetCashFasle() {
    co_await engine::WaitForSeconds(waitTime);
    if (engine::Animator* a = animator.get()) a->SetBool("Cash", false);
    CashFalseCor = {};
}
