// dfe/eventos_salvos.cpp — the look through the kept processed events of a document.
#include "dfe/eventos_salvos.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "dfe/dfe_pastas_sem_criar.h"
#include "dfe/dfe_util.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"

namespace orvo::dfe {

namespace fs = std::filesystem;

std::vector<std::string> PastasDosEventos(rtl::TDateTime desde, const std::function<std::string(rtl::TDateTime)>& pasta) {
  const TPastasSemCriar semCriar;
  const rtl::TDateTime hoje = rtl::Date();
  rtl::TDateTime dia = desde > 1 && desde <= hoje ? std::floor(desde) : hoje;
  std::vector<std::string> pastas;
  std::unordered_set<std::string> vistas;
  for (dia = rtl::IncDay(dia, -1); dia <= rtl::IncDay(hoje, 1); dia = rtl::IncDay(dia, 1)) {
    std::string p = pasta(dia);
    if (vistas.insert(p).second) pastas.push_back(std::move(p));
  }
  return pastas;
}

namespace {

// Whether the file name is "<tpEvento><key><sequence digits><sufixo>".
bool NomeDoEvento(const std::string& nome, std::string_view prefixo, std::string_view sufixo) {
  if (nome.size() <= prefixo.size() + sufixo.size() || !nome.starts_with(prefixo) || !nome.ends_with(sufixo))
    return false;
  const std::string_view sequencia =
      std::string_view(nome).substr(prefixo.size(), nome.size() - prefixo.size() - sufixo.size());
  return sequencia.size() <= 3 && std::all_of(sequencia.begin(), sequencia.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Bytes(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw std::runtime_error("não foi possível abrir o arquivo");
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEventoSalvo EventoSalvo(const std::vector<std::string>& pastas, std::string_view chave, const TArquivoDeEvento& tipo,
                         std::string_view tpEvento, const std::vector<std::string_view>& situacoes) {
  TEventoSalvo r;
  const std::string digitos = foundation::FiltrarDigitos(chave);
  if (digitos.size() != 44) return r;
  const std::string prefixo = std::string(tpEvento) + digitos;
  for (const std::string& pasta : pastas) {
    std::error_code erro;
    std::vector<fs::path> arquivos;
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro))
      if (NomeDoEvento(it->path().filename().string(), prefixo, tipo.Sufixo)) arquivos.push_back(it->path());
    std::sort(arquivos.begin(), arquivos.end());
    for (const fs::path& arquivo : arquivos) {
      try {
        TOrvoXmlDocument documento;
        documento.LoadFromXmlParaLeitura(Bytes(arquivo));
        if (EventoNoProcessado(documento.Root(), tipo.Resposta, "", tipo.CampoChave, digitos, tpEvento, situacoes))
          r.Registrado = true;
      } catch (const std::exception& e) {
        r.Ilegiveis.push_back(arquivo.string() + ": " + e.what());
      }
    }
  }
  return r;
}

TEventoSalvo CancelamentoSalvo(const std::vector<std::string>& pastas, std::string_view chave,
                               const TArquivoDeEvento& tipo) {
  return EventoSalvo(pastas, chave, tipo, "110111", {"135", "155"});
}

TEventoSalvo EventoSalvoDoDocumento(std::string_view id, rtl::TDateTime desde,
                                    const std::function<std::string(const std::string&, rtl::TDateTime)>& pasta,
                                    const TArquivoDeEvento& tipo, std::string_view tpEvento,
                                    const std::vector<std::string_view>& situacoes) {
  const std::string chave = foundation::FiltrarDigitos(id);
  const std::string emitente = CNPJCPFDaChave(chave);
  return EventoSalvo(PastasDosEventos(desde, [&](rtl::TDateTime dia) { return pasta(emitente, dia); }), chave, tipo,
                     tpEvento, situacoes);
}

TEventoSalvo CancelamentoSalvoDoDocumento(std::string_view id, rtl::TDateTime desde,
                                          const std::function<std::string(const std::string&, rtl::TDateTime)>& pasta,
                                          const TArquivoDeEvento& tipo) {
  return EventoSalvoDoDocumento(id, desde, pasta, tipo, "110111", {"135", "155"});
}

}  // namespace orvo::dfe
