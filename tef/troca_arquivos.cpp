#include "tef/troca_arquivos.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/util_filesio.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"
#include "tef/tef_arquivo.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::tef {

namespace fs = std::filesystem;

std::string ResolverSemCaixa(std::string_view APasta, std::string_view ARelativo) {
  std::string atual = foundation::PastaSemBarra(APasta);
  size_t inicio = 0;
  while (inicio <= ARelativo.size()) {
    size_t fim = ARelativo.find('/', inicio);
    if (fim == std::string_view::npos) fim = ARelativo.size();
    const std::string parte(ARelativo.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (parte.empty()) continue;
    std::string achado = parte;
    std::error_code erro;
    if (!fs::exists(fs::path(atual) / parte, erro)) {
      for (fs::directory_iterator it(atual.empty() ? "." : atual, erro), fimIt; !erro && it != fimIt;
           it.increment(erro)) {
        const std::string nome = it->path().filename().string();
        if (rtl::CompareStringsLatin1(nome, parte, false) == 0) {
          achado = nome;
          break;
        }
      }
    }
    atual = atual + "/" + achado;
  }
  return atual;
}

std::string TTrocaDeArquivos::PastaRaiz() const {
  return foundation::PastaComBarra(Config.PastaRaiz.empty() ? foundation::PastaDoPrograma() + "C" : Config.PastaRaiz);
}

std::string TTrocaDeArquivos::Caminho(std::string_view ANome) const {
  std::string nome = rtl::Trim(ANome);
  const bool comUnidade = nome.size() >= 2 && nome[1] == ':' && std::isalpha(static_cast<unsigned char>(nome[0]));
  if (!comUnidade && nome.find('\\') == std::string::npos) return nome;
  if (comUnidade) nome.erase(0, 2);
  for (char& c : nome)
    if (c == '\\') c = '/';
  return ResolverSemCaixa(PastaRaiz(), nome);
}

bool TTrocaDeArquivos::Existe(std::string_view ANome) const {
  std::error_code erro;
  return fs::is_regular_file(Caminho(ANome), erro);
}

void TTrocaDeArquivos::GravarERenomear(std::string_view ATemporario, std::string_view ADefinitivo,
                                       std::string_view ABytes) const {
  const std::string temporario = Caminho(ATemporario);
  foundation::GravarDadosEmArquivo(temporario, ABytes, false, false, false);
  Renomear(ATemporario, ADefinitivo);
}

void TTrocaDeArquivos::Renomear(std::string_view AOrigem, std::string_view ADestino) const {
  const std::string origem = Caminho(AOrigem);
  const std::string destino = Caminho(ADestino);
  if (std::rename(origem.c_str(), destino.c_str()) != 0)
    throw EOrvoTEFArquivo("Erro ao renomear o arquivo: " + origem + " para: " + destino + ". " +
                          orvo::rtl::DescricaoErroDoSistema(errno));
}

rtl::TDateTime TTrocaDeArquivos::Agora() const { return Config.Agora ? Config.Agora() : rtl::Now(); }

bool TTrocaDeArquivos::Dormir(int Milissegundos) const {
  if (!Config.Dormir) return rtl::PauseUnlessInterrupted(Milissegundos);
  Config.Dormir(Milissegundos);
  return !rtl::WaitsInterrupted();
}

void TTrocaDeArquivos::ExigirSemParada() const {
  rtl::ThrowIfWaitsInterrupted<EOrvoTEFErro>([] { return kMsgEsperaTEFInterrompida; });
}

void TTrocaDeArquivos::PausarOuParar(int Milissegundos) const {
  if (!Dormir(Milissegundos)) ExigirSemParada();
}

}  // namespace orvo::tef
