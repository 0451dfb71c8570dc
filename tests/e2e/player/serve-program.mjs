// Runs `vemo2swf --serve SITE` for a test: started on a free port of 127.0.0.1, its address read from
// what it prints, stopped as Ctrl-C would stop it.
//
//   const server = await startServer(exe, site);   // server.url: 'http://127.0.0.1:PORT/'
//   const status = await stopServer(server);       // its exit status (or 'signal NAME')
//   server.output();                               // everything it printed

import { spawn } from 'node:child_process';

const SERVER_START_MS = 20000;
const SERVER_STOP_MS = 20000;

export function startServer(exe, site) {
    const child = spawn(exe, ['--serve', site], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stderr.on('data', (chunk) => (err += chunk));
    return new Promise((resolveStart, reject) => {
        const timer = setTimeout(() => {
            child.kill('SIGKILL');
            reject(new Error(`vemo2swf --serve printed no address within ${SERVER_START_MS} ms:\n${out}${err}`));
        }, SERVER_START_MS);
        child.stdout.on('data', (chunk) => {
            out += chunk;
            const match = out.match(/^vemo2swf: serving .* at (http:\/\/127\.0\.0\.1:\d+\/)$/m);
            if (match) {
                clearTimeout(timer);
                resolveStart({ child, url: match[1], output: () => out + err });
            }
        });
        child.once('exit', (code) => {
            clearTimeout(timer);
            reject(new Error(`vemo2swf --serve ended (${code}) before serving:\n${out}${err}`));
        });
    });
}

export function stopServer(server) {
    return new Promise((resolveStop) => {
        const timer = setTimeout(() => server.child.kill('SIGKILL'), SERVER_STOP_MS);
        server.child.once('exit', (code, signal) => {
            clearTimeout(timer);
            resolveStop(code === null ? `signal ${signal}` : code);
        });
        server.child.kill('SIGINT');
    });
}
