package programs.statemachine;

import java.util.ArrayDeque;
import java.util.Deque;

// A parser driven by an enum state machine: switches on enums and chars inside loops with labeled exits.
public class StateMachine {
    enum State {
        START, NUMBER, OPERATOR, ERROR;

        boolean terminal() {
            return this == ERROR;
        }
    }

    static String evaluate(String expr) {
        Deque<Long> stack = new ArrayDeque<>();
        State state = State.START;
        long current = 0;
        char pending = '+';
        long acc = 0;
        scan:
        for (int i = 0; i <= expr.length(); i++) {
            char c = i < expr.length() ? expr.charAt(i) : '$';
            switch (state) {
                case START:
                case OPERATOR:
                    if (Character.isDigit(c)) {
                        current = c - '0';
                        state = State.NUMBER;
                    } else if (c != ' ') {
                        state = State.ERROR;
                        break scan;
                    }
                    break;
                case NUMBER:
                    if (Character.isDigit(c)) {
                        current = current * 10 + (c - '0');
                        continue scan;
                    }
                    switch (pending) {
                        case '+': acc += current; break;
                        case '-': acc -= current; break;
                        case '*': stack.push(acc); acc = stack.pop() * current; break;
                        default: state = State.ERROR; break scan;
                    }
                    if (c == '$') break scan;
                    if (c == ' ') continue;
                    pending = c;
                    state = State.OPERATOR;
                    break;
                default:
                    throw new AssertionError(state);
            }
        }
        return state.terminal() ? "error" : state == State.NUMBER ? Long.toString(acc) : "incomplete";
    }

    public static void main(String[] args) {
        String[] inputs = {"1+2", "10 - 3*2", "42", "7*", "x", "99*99*99-1", "5/2", ""};
        for (String in : inputs) System.out.println("'" + in + "' = " + evaluate(in));
    }
}
