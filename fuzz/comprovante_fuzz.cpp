// The receipt files the point-of-sale program writes ("COMPROVANTE.INI", "AVULSO.INI") on any
// bytes: every way the receipt forms read them.
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "receipts/arquivo_comprovante.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file lives in memory; the reader opens it by its name like any file.
  const int fd = memfd_create("comprovante", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  try {
    using orvo::receipts::TNumeracaoSecao;
    const orvo::receipts::TArquivoComprovante arquivo("/proc/self/fd/" + std::to_string(fd));
    for (const char* secao : {"Empresa", "Cliente", "Total", "Prod001", "RECIBO001"})
      for (const char* chave : {"Nome", "Valor", "Qtd", "Linha", "FIM"}) {
        (void)arquivo.LerBruto(secao, chave, "FIM");
        (void)arquivo.LerTexto(secao, chave);
        (void)arquivo.LerInteiro(secao, chave, 7);
        (void)arquivo.LerFlag(secao, chave, true);
        try {
          (void)arquivo.LerNumeroFormatado(secao, chave);
        } catch (const std::exception&) {
          // not a number: the receipt reports it
        }
      }
    (void)arquivo.ContarLista("Prod", "Codigo", TNumeracaoSecao::ZerosCompat);
    (void)arquivo.ContarLista("RECIBO", "Valor", TNumeracaoSecao::CasasFixas);
  } catch (const std::exception&) {
    // a file that cannot be read is reported
  }
  close(fd);
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "[Empresa]\r\nNome=LOJA\r\n[Cliente]\r\nNome=CLIENTE\r\n[Prod001]\r\nCodigo=1\r\nQtd=1,5\r\nValor=10,00\r\n"
      "[Prod002]\r\nCodigo=FIM\r\n[Total]\r\nValor=1.234,56\r\n",
      "\xEF\xBB\xBF[RECIBO001]\nValor=abc\n[recibo002]\nvalor=\n; comentario\n[RECIBO001]\nValor=2\n",
      "\xFF\xFE[\0E\0]\0",
      "[Prod001]\r\nQtd=0x1F\r\nValor=1e308\r\n[Prod003]\r\nCodigo=2\r\n",
  };
}
