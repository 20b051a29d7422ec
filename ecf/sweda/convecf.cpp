// ecf/sweda/convecf.cpp — Sweda's library "CONVECF.DLL", one load per process.
#include "ecf/sweda/convecf.h"

#include <strings.h>

#include <cstdio>

#include <filesystem>
#include <map>
#include <system_error>

#include "ecf/ecf_class.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

std::string ArquivoNaPastaCONVECF(const std::string& PastaDados, const std::string& NomeArquivo) {
  if (std::filesystem::path(NomeArquivo).has_parent_path()) return NomeArquivo;
  return (std::filesystem::path(PastaDados.empty() ? foundation::PastaDoPrograma() : PastaDados) / NomeArquivo).string();
}

std::string DataCONVECF(double Data) {
  uint16_t a = 0, m = 0, d = 0;
  rtl::DecodeDate(Data, a, m, d);
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02u/%02u/%02u", static_cast<unsigned>(d), static_cast<unsigned>(m),
                static_cast<unsigned>(a % 100));
  return texto;
}

std::string TOrvoBibliotecaCONVECF::AcharSemCaixa(const std::string& Pasta, const std::string& Nome) {
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(Pasta, erro)) {
    const std::string nome = entrada.path().filename().string();
    if (strcasecmp(nome.c_str(), Nome.c_str()) == 0) return entrada.path().string();
  }
  return (std::filesystem::path(Pasta) / Nome).string();
}

std::shared_ptr<TOrvoBibliotecaCONVECF> TOrvoBibliotecaCONVECF::Obter(const std::string& Pasta, bool ExigeSwmfd) {
  // A library named without a folder is the program folder's, never one of the system's paths.
  std::string pasta = Pasta;
  while (pasta.size() > 1 && (pasta.back() == '/' || pasta.back() == '\\')) pasta.pop_back();
  if (pasta.empty()) pasta = foundation::PastaDoPrograma();
  if (ExigeSwmfd && !std::filesystem::exists(AcharSemCaixa(pasta, kNomeSwmfd)))
    throw EOrvoECFErro("Não foi encontrada a dll auxiliar Swmfd.dll.");
  const std::string caminho = AcharSemCaixa(pasta, kNomeCONVECF);
  static std::mutex trava;
  static std::map<std::string, std::weak_ptr<TOrvoBibliotecaCONVECF>> carregadas;
  std::lock_guard<std::mutex> guarda(trava);
  if (auto existente = carregadas[caminho].lock()) return existente;
  std::shared_ptr<TOrvoBibliotecaCONVECF> nova(new TOrvoBibliotecaCONVECF(pasta, caminho));
  carregadas[caminho] = nova;
  return nova;
}

void TOrvoBibliotecaCONVECF::Vincular(TOrvoECFClass& Driver, const char* Nome, void*& Campo) {
  if (Campo) return;
  Campo = Funcao(Nome);
  if (!Motivo().empty()) Driver.GravaLog("   " + Motivo());
  if (!Campo) throw EOrvoECFErro(std::string("Erro ao carregar a função:") + Nome + " de: " + kNomeCONVECF);
}

void TOrvoBibliotecaCONVECF::Emprestar(TOrvoECFClass& Driver, void* Fecha, const std::function<void()>& Abrir,
                                       const std::function<void()>& Chamada, bool IgnorarFalhaDaVolta) {
  TOrvoECFPortaEmprestada porta(Driver, [&Driver, Fecha](bool estavaAtivo) {
    reinterpret_cast<void (*)()>(Fecha)();
    if (estavaAtivo != Driver.Ativo()) {
      if (estavaAtivo)
        Driver.Ativar();
      else
        Driver.Desativar();
    }
  });
  Abrir();
  Chamada();
  try {
    porta.Devolver();
  } catch (const std::exception& e) {
    if (!IgnorarFalhaDaVolta) throw;
    Driver.GravaLog(std::string("   ") + e.what());
  }
}

void TOrvoBibliotecaCONVECF::GravarConfiguracao(const std::string& Bytes) const {
  rtl::SaveFileBytesAtomically(AcharSemCaixa(FPasta, "SWC.INI"), Bytes);
}

void* TOrvoBibliotecaCONVECF::Funcao(const char* Nome) {
  std::lock_guard<std::mutex> guarda(FTrava);
  void* endereco = nullptr;
  void* modulo = nullptr;
  FMotivo.clear();
  const bool achou = foundation::CarregarFuncaoDeDllComModulo(FCaminho, Nome, endereco, modulo, &FMotivo);
  if (modulo) ++FReferencias;
  return achou ? endereco : nullptr;
}

TOrvoBibliotecaCONVECF::~TOrvoBibliotecaCONVECF() {
  for (int i = 0; i < FReferencias; ++i) foundation::LiberarDll(FCaminho);
}

}  // namespace orvo::ecf
