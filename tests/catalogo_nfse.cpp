// tests/catalogo_nfse.cpp — the catalogue of the NFS-e cities the program serves (docs/nfse-cities.md),
// written from the provider catalogue (its rows) and the built-in municipality table: one row per registered
// provider-version with the send modes it offers, the issuer's credentials it needs, how many
// municipalities of the table reach it and one of them, and whether it is tried through the program:
// the local homologation service has a city of it (monitor/nfse/cidades_homologacao_nfse_test_support.h)
// and the program test of every provider-version (monitor/tests/nfse_cidades_programa_test.cpp, read
// beside the catalogue's folder) does not name it among its pending rows, nor does the program's list
// of the rows no published schema takes the requests of.
//
// Usage: orvo_catalogo_nfse <file>             writes the catalogue into the file
//        orvo_catalogo_nfse --conferir <file>  fails (exit 1) when the file is not what it would write
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/nfse/modo_envio_nfse.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_provedores_sem_esquema.h"
#include "nfse/nfse_provider.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace {

using namespace orvo::nfse;

// The municipalities of the built-in table that reach each provider class, ascending IBGE code.
std::map<std::string, std::vector<std::string>> MunicipiosPorClasse() {
  TOrvoNFSeX nfse;
  // The built-in table, loaded as resolving a municipality loads it (code 0 is none of its own).
  try {
    nfse.Configuracoes().Geral().LerParamsMunicipio();
  } catch (const std::exception&) {
  }
  orvo::rtl::TStringList secoes;
  nfse.Configuracoes().Geral().PIniParams().ReadSections(secoes);
  std::map<std::string, std::vector<std::string>> porClasse;
  for (int i = 0; i < secoes.Count(); ++i) {
    const std::string codigo = secoes[i];
    if (codigo.size() != 7 || codigo.find_first_not_of("0123456789") != std::string::npos) continue;
    if (nfse.Configuracoes().Geral().PIniParams().ReadString(codigo, "Provedor", "").empty()) continue;
    try {
      nfse.Configuracoes().Geral().SetCodigoMunicipio(std::stoi(codigo));
    } catch (const std::exception& e) {
      if (std::getenv("ORVO_CATALOGO_DEPURAR")) std::cerr << codigo << ": " << e.what() << "\n";
      continue;  // a provider this program does not serve
    }
    const TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    const std::string classe = NomeClasseProvedorNFSe(g.Provedor, g.Versao(), g.APIPropria());
    if (!classe.empty()) porClasse[classe].push_back(codigo);
  }
  return porClasse;
}

// The rows the program test names as pending ("Ginfes 1.00", "Fiorilli 1.01 API"), read from its
// source: each "{"<row>", "<reason>"}" of its kPendentes list. A source that cannot be read or holds
// no such list is an error naming it, never an empty list (which would call every city tried).
std::set<std::string> LinhasPendentes(const std::filesystem::path& AFonte) {
  std::ifstream in(AFonte, std::ios::binary);
  const std::string fonte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t inicio = fonte.find("kPendentes[] = {");
  if (inicio == std::string::npos) throw std::runtime_error(AFonte.string() + ": no list of pending rows");
  const size_t fim = fonte.find("\n};", inicio);
  std::set<std::string> linhas;
  for (size_t pos = fonte.find("\n    {\"", inicio); pos != std::string::npos && pos < fim;
       pos = fonte.find("\n    {\"", pos + 1)) {
    const size_t a = pos + 7, b = fonte.find('"', a);
    linhas.insert(fonte.substr(a, b - a));
  }
  return linhas;
}

std::string Juntar(const std::vector<std::string>& partes) {
  std::string texto;
  for (const std::string& p : partes) texto += (texto.empty() ? "" : ", ") + p;
  return texto.empty() ? "—" : texto;
}

// A send mode as the catalogue names it.
std::string NomeDoModo(TmodoEnvio AModo) {
  switch (AModo) {
    case TmodoEnvio::meLoteAssincrono:
      return "batch";
    case TmodoEnvio::meLoteSincrono:
      return "synchronous";
    case TmodoEnvio::meUnitario:
      return "single";
    default:
      return "?";
  }
}

// The send modes of the row: those `NFSE.CriarEnviar` sends its RPS in (monitor/nfse/modo_envio_nfse.h),
// in the municipalities of the table that reach it or any other.
std::vector<std::string> ModosDaLinha(const TConfigGeral& g, TnfseProvedor AProvedor,
                                      const std::vector<std::string>& AMunicipios) {
  std::vector<std::string> modos;
  const auto oferecidos = orvo::monitor::ModosEnvioCriarEnviarNFSe(AProvedor, g.ServicosDisponibilizados, AMunicipios,
                                                                   g.NumMinRpsEnviar);
  for (const TmodoEnvio m : {TmodoEnvio::meLoteAssincrono, TmodoEnvio::meLoteSincrono, TmodoEnvio::meUnitario})
    if (oferecidos.contains(m)) modos.push_back(NomeDoModo(m));
  return modos;
}

// The send modes the program test tries the city with, one per "MetodoEnvio" value of its row, as
// the monitor sends them in the city's municipality.
std::vector<std::string> ModosTentados(const std::string& AMetodos, const TConfigGeral& g, TnfseProvedor AProvedor,
                                       const std::string& AMunicipio) {
  std::vector<std::string> modos;
  for (const char m : AMetodos) {
    const auto modo = orvo::monitor::ModoEnvioCriarEnviarNFSe(m - '0', AProvedor, g.ServicosDisponibilizados, AMunicipio,
                                                              g.NumMinRpsEnviar);
    modos.push_back(modo ? NomeDoModo(*modo) : "none");
  }
  return modos;
}

std::string Catalogo(const std::set<std::string>& APendentes) {
  RegistrarProvedoresNFSe();
  const auto municipios = MunicipiosPorClasse();
  std::ostringstream md;
  md << "# NFS-e: the providers and versions the program serves\n\n"
     << "Generated from the provider catalogue and the built-in municipality table by `make docs` "
        "(tests/catalogo_nfse.cpp); a test fails when this file is stale. Do not edit by hand.\n\n"
     << "- **Send modes**: what `NFSE.CriarEnviar` sends the provider's RPS in — batch (asynchronous "
        "batch, `MetodoEnvio=1`), synchronous (synchronous batch) or single (one RPS at a time), whichever "
        "`MetodoEnvio=0` takes for the provider (single for the national standard, Fiorilli, Pronim, a "
        "provider without the synchronous batch and the municipalities 4118402, 3547304, 3537602 and "
        "3546405, else the synchronous batch). A mode the provider's layout has that the program never "
        "sends is not listed.\n"
     << "- **Credentials**: what the provider needs besides the certificate, set in the settings' "
        "`[NFSe]` section: login (`WSUsuario`, `WSSenha`), access key (`WSChaveAcesso`), authorisation "
        "key (`WSChaveAutoriz`), secret phrase (`WSFraseSecr`); \"no certificate\" when it signs nothing "
        "and asks for no client certificate.\n"
     << "- **Municipalities**: how many municipalities of the built-in table reach this provider-version, "
        "and one of them (IBGE code).\n"
     << "- A version marked \"any\" is one class for every version the table gives its provider; the "
        "number is the layout it implements.\n"
     << "- **Tried through the program**: the local homologation service (`make sefaz-teste`) serves a city "
        "of this provider-version and the program test sends its example RPS there through the command "
        "file; the municipality of that city follows (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>` sets "
        "the settings for it; the national standard's city, São Paulo, is set by `make sefaz-teste CONFIGURAR=1` "
        "without `MUNICIPIO`, since `MUNICIPIO=3550308` sets the older component's São Paulo). A city in a municipality the built-in table gives no provider is named in "
        "the service's own municipality table, as a shop there does. The send modes the test tries there "
        "follow in brackets; a mode of the row not named there is not tried through the program.\n\n"
     << "| Provider | Version | Own API | Send modes | Credentials | Municipalities | Example (IBGE) | Tried through "
        "the program |\n"
     << "|---|---|---|---|---|---|---|---|\n";
  int linhas = 0;
  for (const TProvedorVersaoNFSe& pv : ProvedoresVersoesNFSe()) {
    if (!pv.Criar) continue;
    TOrvoNFSeX nfse;
    orvo::rtl::TMemIniFile ini;
    ini.WriteBool("NFSe", "APIPropria", pv.APIPropria);
    nfse.Configuracoes().Geral().LerIni(ini);
    nfse.SetProvedor(pv.Provedor, pv.Versao);
    if (!nfse.Provider()) continue;
    const TConfigGeral& g = nfse.Provider()->ConfigGeral();
    const auto it = municipios.find(pv.Classe);
    const size_t quantos = it == municipios.end() ? 0 : it->second.size();
    const std::vector<std::string> modos =
        ModosDaLinha(g, pv.Provedor, it == municipios.end() ? std::vector<std::string>{} : it->second);
    std::vector<std::string> credenciais;
    if (!g.Autenticacao.RequerCertificado) credenciais.push_back("no certificate");
    if (g.Autenticacao.RequerLogin) credenciais.push_back("login");
    if (g.Autenticacao.RequerChaveAcesso) credenciais.push_back("access key");
    if (g.Autenticacao.RequerChaveAutorizacao) credenciais.push_back("authorisation key");
    if (g.Autenticacao.RequerFraseSecreta) credenciais.push_back("secret phrase");
    md << "| " << NomeDoProvedor(pv.Provedor) << " | " << VersaoNFSeParaStr(pv.Versao)
       << (pv.TodasAsVersoes ? " (any)" : "") << " | " << (pv.APIPropria ? "yes" : "no") << " | " << Juntar(modos)
       << " | " << Juntar(credenciais) << " | " << quantos << " | "
       << (quantos == 0 ? std::string("—") : it->second.front()) << " | ";
    const auto* cidade = orvo::monitor::teste::CidadeNFSeDoProvedor(pv.Provedor, pv.Versao, pv.APIPropria);
    const std::string nome =
        NomeDoProvedor(pv.Provedor) + " " + VersaoNFSeParaStr(pv.Versao) + (pv.APIPropria ? " API" : "");
    if (cidade != nullptr && !APendentes.contains(nome))
      md << "yes: " << cidade->codigoIBGE << " " << cidade->nome << " ("
         << Juntar(ModosTentados(cidade->metodosEnvio, g, pv.Provedor, cidade->codigoIBGE)) << ")"
         << (pv.Provedor == TnfseProvedor::proPadraoNacional && !pv.APIPropria ? ", without `MUNICIPIO`" : "")
         << " |\n";
    else
      md << "no |\n";
    ++linhas;
  }
  md << "\n" << linhas << " provider-versions.\n";
  return md.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool conferir = argc == 3 && std::string(argv[1]) == "--conferir";
  if (argc != 2 && !conferir) {
    std::cerr << "usage: orvo_catalogo_nfse [--conferir] <file>\n";
    return 2;
  }
  const std::string arquivo = argv[argc - 1];
  const std::filesystem::path fonte = std::filesystem::absolute(arquivo).parent_path().parent_path() / "monitor" /
                                      "tests" / "nfse_cidades_programa_test.cpp";
  std::string catalogo;
  try {
    // Pending too: the rows no published schema takes the requests of, which the program itself names.
    std::set<std::string> pendentes = LinhasPendentes(fonte);
    for (const TProvedorSemEsquemaNFSe& p : ProvedoresSemEsquemaNFSe()) pendentes.insert(p.linha);
    catalogo = Catalogo(pendentes);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (conferir) {
    std::ifstream in(arquivo, std::ios::binary);
    const std::string atual{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (atual == catalogo) return 0;
    std::cerr << arquivo << " is stale: run `make docs` and commit it\n";
    return 1;
  }
  std::ofstream out(arquivo, std::ios::binary);
  out << catalogo;
  return out ? 0 : 1;
}
