/*
 * Runs one macro, taken from a named file or from text. It builds a heap capped at
 * limits.heap_ceiling, loads the source and parses it whole, and only a script that parsed goes to
 * the interpreter, which fills in the same Run_Report. A failed heap creation, a failed load or
 * parse, a bad_alloc and a normal end each finish by writing kAfterExecution.
 */
#include "macro/macro_run.h"

#include <memory>
#include <new>

#include "macro/macro_heap.h"
#include "macro/macro_texts.h"
#include "macro/parser.h"
#include "macro/script_source.h"

namespace {

Run_Report run(const std::string* file_name, std::string_view script, Macro_Engine& engine, Run_Limits limits) {
    Run_Report report;
    // Declared outside the try so the heap outlives the source, program and interpreter built on
    // it inside, which are destroyed first.
    std::unique_ptr<Macro_Heap> heap;
    try {
        heap = std::make_unique<Macro_Heap>(limits.heap_ceiling);
    } catch (const std::bad_alloc&) {
        engine.output(macro_text::kHeapNotCreated);
        engine.output(macro_text::kAfterExecution);
        return report;
    }
    try {
        Script_Source source(heap.get());
        Program program(heap.get());
        const Message_Sink sink = [&engine](std::string_view text) { engine.output(text); };
        bool readable = true;
        if (file_name != nullptr) {
            readable = source.load(*file_name);
            if (!readable) engine.output(std::string(macro_text::kCannotOpen) + *file_name + "\n");
        } else {
            source.set_text(script);
        }
        if (readable) {
            Parser parser(source.text(), program, &sink);
            report.parsed = parser.parse_script();
        } else {
            engine.output(macro_text::kInvalidFile);
        }
        // A script that does not parse runs nothing: its first statements
        // would reach the device before the fault further down was found.
        if (report.parsed) {
            Interpreter interpreter(program, source, engine, heap.get(), limits, report);
            interpreter.run();
            if (report.runtime_errors != 0) engine.output(macro_text::runtime_error_count(report.runtime_errors));
        }
    } catch (const std::bad_alloc&) {
        engine.output(macro_text::kHeapExhausted);
        report.completed = false;
    }
    engine.output(macro_text::kAfterExecution);
    return report;
}

}  // namespace

// A null file name is what makes run use the script text instead of a file.
Run_Report run_macro_file(const std::string& file_name, Macro_Engine& engine, Run_Limits limits) {
    return run(&file_name, {}, engine, limits);
}

Run_Report run_macro_text(std::string_view script, Macro_Engine& engine, Run_Limits limits) {
    return run(nullptr, script, engine, limits);
}
