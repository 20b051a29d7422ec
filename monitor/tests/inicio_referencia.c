/* monitor/tests/inicio_referencia.c — the reference of the start-up benchmark: the least a
 * program answering the monitor's first command must do, with the same durable file steps. It
 * says it waits for commands, watches its folder, takes "ENTNFE.TXT" by renaming it to
 * "ENTNFE.TXT.processando", reads it, writes the answer "OK: Ativo" to "SAINFE.tmp" and flushes
 * it, marks the command answered ("ENTNFE.TXT.respondido"), puts the answer in place as
 * "SAINFE.TXT", flushes the folder and removes the mark; it ends at SIGTERM (heard through a
 * descriptor watched with the folder's, so a signal arriving between two waits is not lost). */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "laco_de_comandos.h"

static int Responder(void) {
  if (rename("ENTNFE.TXT", "ENTNFE.TXT.processando") != 0) return 0;
  char comando[4096];
  const int entrada = open("ENTNFE.TXT.processando", O_RDONLY | O_CLOEXEC);
  if (entrada < 0) return -1;
  const ssize_t lido = read(entrada, comando, sizeof comando - 1);
  close(entrada);
  if (lido < 0) return -1;
  comando[lido] = '\0';
  const char* resposta = strncmp(comando, "NFE.Ativo", 9) == 0 ? "OK: Ativo\r\n" : "ERRO: Comando desconhecido\r\n";
  const int saida = open("SAINFE.tmp", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (saida < 0) return -1;
  const size_t tamanho = strlen(resposta);
  if (write(saida, resposta, tamanho) != (ssize_t)tamanho || fsync(saida) != 0) {
    close(saida);
    return -1;
  }
  close(saida);
  if (rename("ENTNFE.TXT.processando", "ENTNFE.TXT.respondido") != 0) return -1;
  if (rename("SAINFE.tmp", "SAINFE.TXT") != 0) return -1;
  const int pasta = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (pasta < 0 || fsync(pasta) != 0) return -1;
  close(pasta);
  unlink("ENTNFE.TXT.respondido");
  return 1;
}

int main(void) {
  return ResponderAteOTermino(Responder);
}
