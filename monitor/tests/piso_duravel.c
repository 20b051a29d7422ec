/* monitor/tests/piso_duravel.c — the crash-safe floor of a command that writes files: the least a
 * program answering it must do to keep what it answers, with none of the command's own work.
 * Measured by the benchmarks in the same rounds as the monitor's command, in a folder of its own.
 *
 *   orvo_piso_duravel ANSWER [OUTPUT MODEL]...
 *
 * For each command file "ENTNFE.TXT": the command taken by renaming it to "ENTNFE.TXT.processando"
 * and read; the file it names between parentheses ("COB.pdf(slip.ini)") read whole; each OUTPUT
 * written with the bytes of its MODEL under a temporary name of its folder, and the bytes of the
 * file ANSWER to "SAINFE.tmp", their way to the disk started as each is written, then each
 * flushed; then each OUTPUT put in place: one with "%d" in its name is a new file each time (the
 * count of commands taken fills it), given its name by a hard link that never replaces a file,
 * its temporary name removed and its folder flushed; any other replaces the file of its name by a
 * rename. Then the command and the answer appended to "LOG.TXT" in one write, the command marked
 * answered ("ENTNFE.TXT.respondido"), the answer put in place as "SAINFE.TXT", the folder flushed
 * and the mark removed. It says "Aguardando comandos" once it watches its folder, and ends at
 * SIGTERM (heard through a descriptor watched with the folder's, so a signal arriving between two
 * waits is not lost). A failed step ends it with status 1, naming the step on its standard error. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "laco_de_comandos.h"

enum { kMaximoDeSaidas = 8 };

struct Conteudo {
  char* bytes;
  size_t tamanho;
};

struct Saida {
  const char* nome;
  struct Conteudo modelo;
};

static struct Conteudo resposta;
static struct Saida saidas[kMaximoDeSaidas];
static int total_de_saidas;
static unsigned long comandos;

static int Falhou(const char* passo, const char* arquivo) {
  perror(arquivo != NULL ? arquivo : passo);
  fprintf(stderr, "orvo_piso_duravel: %s failed\n", passo);
  return -1;
}

/* The whole file into `conteudo` (read from the open descriptor to its end); 0 or -1. */
static int LerDescritor(int fd, struct Conteudo* conteudo) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  size_t capacidade = (size_t)st.st_size + 1, lido = 0;
  char* bytes = malloc(capacidade);
  if (bytes == NULL) return -1;
  for (;;) {
    if (lido == capacidade) {
      char* maior = realloc(bytes, capacidade *= 2);
      if (maior == NULL) break;
      bytes = maior;
    }
    const ssize_t n = read(fd, bytes + lido, capacidade - lido);
    if (n == 0) {
      conteudo->bytes = bytes;
      conteudo->tamanho = lido;
      return 0;
    }
    if (n < 0) break;
    lido += (size_t)n;
  }
  free(bytes);
  return -1;
}

static int LerArquivo(const char* nome, struct Conteudo* conteudo) {
  const int fd = open(nome, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int r = LerDescritor(fd, conteudo);
  close(fd);
  return r;
}

static int EscreverTudo(int fd, const struct Conteudo* conteudo) {
  for (size_t escrito = 0; escrito < conteudo->tamanho;) {
    const ssize_t n = write(fd, conteudo->bytes + escrito, conteudo->tamanho - escrito);
    if (n <= 0) return -1;
    escrito += (size_t)n;
  }
  return 0;
}

/* The bytes in a new file `nome`, open as the descriptor returned (-1 on failure), their way to
 * the disk started (so that the flushes of several files find their blocks placed and take one
 * commit of the journal), not waited for. */
static int Gravar(const char* nome, const struct Conteudo* conteudo) {
  const int fd = open(nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (EscreverTudo(fd, conteudo) == 0 && sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return fd;
  close(fd);
  return -1;
}

/* The folder of `caminho` ("." when it has none) in `pasta`. */
static void PastaDe(const char* caminho, char* pasta, size_t tamanho) {
  const char* barra = strrchr(caminho, '/');
  if (barra == NULL) {
    snprintf(pasta, tamanho, ".");
  } else {
    snprintf(pasta, tamanho, "%.*s", (int)(barra - caminho), caminho);
  }
}

static int DescarregarPasta(const char* pasta) {
  const int fd = open(pasta, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int r = fsync(fd);
  close(fd);
  return r;
}

/* Where one output goes this time: its name (a new file's with the count of commands), its
 * temporary name and its folder. */
struct Destino {
  char nome[4096], pasta[4096], temporario[4096 + 64];
  int nova;
};

static void Destinar(const struct Saida* saida, struct Destino* d) {
  const char* contagem = strstr(saida->nome, "%d");
  d->nova = contagem != NULL;
  if (d->nova) {
    snprintf(d->nome, sizeof d->nome, "%.*s%lu%s", (int)(contagem - saida->nome), saida->nome, comandos, contagem + 2);
  } else {
    snprintf(d->nome, sizeof d->nome, "%s", saida->nome);
  }
  PastaDe(d->nome, d->pasta, sizeof d->pasta);
  snprintf(d->temporario, sizeof d->temporario, "%s/.piso-%d-%lu.tmp", d->pasta, (int)getpid(), comandos);
}

static int Responder(void) {
  if (rename("ENTNFE.TXT", "ENTNFE.TXT.processando") != 0) return 0;
  ++comandos;
  struct Conteudo comando = {NULL, 0};
  if (LerArquivo("ENTNFE.TXT.processando", &comando) != 0) return Falhou("the command's read", "ENTNFE.TXT.processando");
  /* The file the command names, read whole as the command reads it. */
  char nome[4096] = "";
  const char* abre = memchr(comando.bytes, '(', comando.tamanho);
  const char* fecha = abre != NULL ? memchr(abre, ')', comando.tamanho - (size_t)(abre - comando.bytes)) : NULL;
  if (fecha != NULL && fecha > abre + 1) snprintf(nome, sizeof nome, "%.*s", (int)(fecha - abre - 1), abre + 1);
  if (nome[0] != '\0') {
    struct Conteudo entrada;
    if (LerArquivo(nome, &entrada) != 0) return Falhou("the named file's read", nome);
    free(entrada.bytes);
  }
  /* The outputs and the answer written under their temporary names, then flushed. */
  static struct Destino destinos[kMaximoDeSaidas];
  int fds[kMaximoDeSaidas + 1];
  for (int i = 0; i < total_de_saidas; ++i) {
    Destinar(&saidas[i], &destinos[i]);
    if ((fds[i] = Gravar(destinos[i].temporario, &saidas[i].modelo)) < 0) return Falhou("an output's write", destinos[i].temporario);
  }
  if ((fds[total_de_saidas] = Gravar("SAINFE.tmp", &resposta)) < 0) return Falhou("the answer's write", "SAINFE.tmp");
  for (int i = 0; i <= total_de_saidas; ++i)
    if (fsync(fds[i]) != 0 || close(fds[i]) != 0) return Falhou("the flush of an output or the answer", NULL);
  /* Each output in place: a new one under a name that was free (its folder flushed before the
   * answer is in place), any other over its old file (the folder's flush after the answer's
   * rename takes it to the disk with it). */
  for (int i = 0; i < total_de_saidas; ++i) {
    const struct Destino* d = &destinos[i];
    if (!d->nova) {
      if (rename(d->temporario, d->nome) != 0) return Falhou("an output's rename", d->nome);
      continue;
    }
    if (link(d->temporario, d->nome) != 0) return Falhou("an output's link", d->nome);
    if (unlink(d->temporario) != 0) return Falhou("a temporary name's removal", d->temporario);
    if (strcmp(d->pasta, ".") != 0 && DescarregarPasta(d->pasta) != 0) return Falhou("an output folder's flush", d->pasta);
  }
  /* The log: the command and its answer in one write. */
  const int log = open("LOG.TXT", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log < 0) return Falhou("the log's open", "LOG.TXT");
  struct Conteudo linha;
  linha.tamanho = comando.tamanho + 2 + resposta.tamanho;
  linha.bytes = malloc(linha.tamanho);
  if (linha.bytes == NULL) return Falhou("the log line", NULL);
  memcpy(linha.bytes, comando.bytes, comando.tamanho);
  memcpy(linha.bytes + comando.tamanho, "\r\n", 2);
  memcpy(linha.bytes + comando.tamanho + 2, resposta.bytes, resposta.tamanho);
  const int escrito = EscreverTudo(log, &linha);
  free(linha.bytes);
  free(comando.bytes);
  close(log);
  if (escrito != 0) return Falhou("the log's write", "LOG.TXT");
  if (rename("ENTNFE.TXT.processando", "ENTNFE.TXT.respondido") != 0) return Falhou("the mark", "ENTNFE.TXT.respondido");
  if (rename("SAINFE.tmp", "SAINFE.TXT") != 0) return Falhou("the answer's rename", "SAINFE.TXT");
  if (DescarregarPasta(".") != 0) return Falhou("the folder's flush", ".");
  unlink("ENTNFE.TXT.respondido");
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0 || (argc - 2) / 2 > kMaximoDeSaidas) {
    fprintf(stderr, "usage: orvo_piso_duravel ANSWER [OUTPUT MODEL]... (at most %d outputs)\n", kMaximoDeSaidas);
    return 2;
  }
  if (LerArquivo(argv[1], &resposta) != 0) {
    Falhou("the answer's model", argv[1]);
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    struct Saida* saida = &saidas[total_de_saidas++];
    saida->nome = argv[i];
    if (LerArquivo(argv[i + 1], &saida->modelo) != 0) {
      Falhou("an output's model", argv[i + 1]);
      return 1;
    }
  }
  return ResponderAteOTermino(Responder);
}
