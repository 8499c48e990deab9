-- Settings of the department's database: the client's statements are short and planned anew each time, so
-- compiling them (JIT) costs more than it saves.
do $$
begin
    execute format('alter database %I set jit = off', current_database());
end
$$;
