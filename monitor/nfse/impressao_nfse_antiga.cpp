// monitor/nfse/impressao_nfse_antiga.cpp — the older component's DANFSe of an NFS-e XML file,
// completed with the point-of-sale program's extra lines, the logos beside the program and the
// city hall caption.
#include "monitor/nfse/impressao_nfse_antiga.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/base.h"
#include "foundation/util_math.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;

// A decimal number of a service line, in the program's number format (decimal comma, no
// thousands marks), "0" when the key is absent. A value that is no number names where it stands.
double NumeroDaLinhaDanfseIni(const orvo::rtl::TMemIniFile& ini, const std::string& secao, const char* chave) {
  const std::string texto = ini.ReadString(secao, chave, "0");
  try {
    return orvo::foundation::ConverterTextoEmFloatEstrito(texto);
  } catch (const orvo::rtl::EConvertError& e) {
    throw orvo::rtl::EConvertError(std::string(kArquivoDanfseIni) + " [" + secao + "] " + chave + ": " + e.what());
  }
}

// The city halls named on the DANFSe by their IBGE code.
constexpr std::pair<const char*, const char*> kPrefeiturasDoDANFSe[] = {
    {"3504008", "Prefeitura Municipal de Assis/SP"},
    {"3528809", "Prefeitura Municipal de Maracai/SP"},
    {"3535309", "Prefeitura Municipal de Palmital/SP"},
};

bool ArquivoExisteDanfse(const std::string& caminho) {
  std::error_code erro;
  return fs::is_regular_file(caminho, erro);
}

}  // namespace

std::string SecaoDaLinhaDeServico(int i) {
  std::string numero = std::to_string(i);
  if (numero.size() < 3) numero.insert(0, 3 - numero.size(), '0');
  return numero;
}

void CompletarNotaComDanfseIni(orvo::nfse_legacy::TNFSe& nota, const orvo::rtl::TMemIniFile& ini) {
  // Every line is read before the note changes, so a value that is no number leaves it whole.
  std::vector<orvo::nfse_legacy::TItemServicoCollectionItem> linhas;
  const int quantidade = ini.ReadInteger("SERVICOS", "Quantidade", 0);
  for (int i = 1; i <= quantidade; ++i) {
    const std::string secao = SecaoDaLinhaDeServico(i);
    orvo::nfse_legacy::TItemServicoCollectionItem linha;
    linha.Codigo = secao;
    linha.Descricao = ini.ReadString(secao, "Descr", "");
    linha.Quantidade = NumeroDaLinhaDanfseIni(ini, secao, "Qtd");
    linha.ValorUnitario = NumeroDaLinhaDanfseIni(ini, secao, "VUnit");
    linhas.push_back(std::move(linha));
  }
  std::string outras;
  const auto acrescentar = [&](const char* secao, int ultima) {
    for (int n = 1; n <= ultima; ++n) {
      const std::string linha = ini.ReadString(secao, "Linha" + std::to_string(n), "");
      if (!orvo::rtl::Trim(linha).empty()) outras += linha + ";";
    }
  };
  acrescentar("CPG", 3);
  acrescentar("OBS", 9);

  nota.Servico.ItemServico.Clear();
  for (const orvo::nfse_legacy::TItemServicoCollectionItem& linha : linhas) *nota.Servico.ItemServico.Add() = linha;
  nota.OutrasInformacoes = outras;
}

std::string PrefeituraDoDANFSe(const std::string& CodigoMunicipio) {
  const std::string codigo = orvo::rtl::Trim(CodigoMunicipio);
  for (const auto& [ibge, prefeitura] : kPrefeiturasDoDANFSe)
    if (codigo == ibge) return prefeitura;
  return "Municipio de Presidente Prudente";
}

void AplicarLogosDoPrograma(orvo::nfse_legacy::TOrvoNFSeDANFSeClass& danfse, const std::string& PastaPrograma) {
  if (const std::string logo = PastaPrograma + kLogoPrefeitura; ArquivoExisteDanfse(logo)) danfse.Logo = logo;
  if (const std::string logo = PastaPrograma + kLogoPrestador; ArquivoExisteDanfse(logo)) danfse.PrestLogo = logo;
}

std::string ImprimirNFSeAntigaEmPDF(orvo::nfse_legacy::TOrvoNFSe& nfse, const std::string& ArquivoXML,
                                    const std::string& ArquivoDanfseIni, const std::string& PastaPrograma) {
  orvo::nfse_legacy::TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  if (!notas.LoadFromFile(ArquivoXML, true))
    throw orvo::foundation::EOrvoException("Nenhuma NFS-e encontrada no arquivo " + ArquivoXML);
  orvo::nfse_legacy::TOrvoNFSeDANFSeClass* danfse = nfse.DANFSE();
  if (danfse == nullptr) throw orvo::foundation::EOrvoException("Componente DANFSE não associado.");
  AplicarLogosDoPrograma(*danfse, PastaPrograma);

  orvo::nfse_legacy::TNFSe& primeira = notas.Items(0).NFSe();
  CompletarNotaComDanfseIni(primeira, orvo::rtl::TMemIniFile(ArquivoDanfseIni));
  danfse->Prefeitura = PrefeituraDoDANFSe(primeira.PrestadorServico.Endereco.CodigoMunicipio);
  danfse->MostraPreview = false;

  // The form prints the service lines only as its table of items: with lines in the note the
  // table is printed, else the service's description as before.
  auto* formulario = dynamic_cast<orvo::nfse_legacy::TOrvoNFSeDANFSeRL*>(danfse);
  const bool detalhar = formulario != nullptr ? formulario->DetalharServico : false;
  const orvo::rtl::ScopeExit restaurar([&]() noexcept {
    if (formulario != nullptr) formulario->DetalharServico = detalhar;
  });
  if (formulario != nullptr && primeira.Servico.ItemServico.Count() > 0) formulario->DetalharServico = true;
  notas.ImprimirPDF();
  return danfse->ArquivoPDF();
}

}  // namespace orvo::monitor
