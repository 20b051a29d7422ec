// nfse/providers/giss/cidade_giss_test_support.h — a Giss city (Guarulhos/SP) as strict as the
// service: every request unpacked from the ABRASF 2.0x carrier, checked against Giss's schemas
// with the tax-reform groups and its signatures verified by xmlsec1; every RPS of a synchronous
// batch, of an asynchronous batch or of a unit send issued as an NFS-e numbered after the last one,
// an RPS already issued (issuer, number, series) refused with "E10", what it issued kept in a
// folder across restarts; batches queried by protocol, NFS-e queried by RPS and by number range,
// and cancelled once.
// Used by the local homologation service (`make sefaz-teste`) and its program tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "nfse/providers/cidade_abrasf2_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeGissDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "3518800";
  static constexpr const char* kBase = "http://www.giss.com.br";
  // The codes of its refusals.
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kNfseInexistente = "E78";
  static constexpr const char* kNfseJaCancelada = "E79";
  static constexpr const char* kProtocoloInexistente = "E86";

  // Listening on the loopback HTTPS port that demands the test client certificate; what it issued
  // is read back from ARegistros.
  explicit CidadeGissDeTeste(std::filesystem::path ARegistros) : FNotas(std::move(ARegistros), "GISS") {
    const auto oferecer = [&](const char* chave, PrefeituraDeTeste::Resposta r) {
      FCidade.Oferecer(OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave(chave), Caminho(chave),
                                               Esquemas() / Esquema(chave), true),
                       {std::move(r)});
    };
    oferecer("RecepcionarSincrono", [this](const std::string& m) { return Lote(m, "EnviarLoteRpsSincronoResposta", true); });
    oferecer("GerarNFSe", [this](const std::string& m) { return Lote(m, "GerarNfseResposta", true); });
    oferecer("Recepcionar", [this](const std::string& m) { return Lote(m, "EnviarLoteRpsResposta", false); });
    oferecer("ConsultarLote", [this](const std::string& m) { return ConsultarLote(m); });
    oferecer("ConsultarNFSeRps", [this](const std::string& m) { return ConsultarRps(m); });
    oferecer("ConsultarNFSePorFaixa", [this](const std::string& m) { return ConsultarFaixa(m); });
    oferecer("CancelarNFSe", [this](const std::string& m) { return Cancelar(m); });
  }

  // Its row of the municipality table: the provider section with the homologation addresses, the
  // municipality.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "Giss";
    t.versao = "2.04";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Guarulhos";
    for (const char* chave : {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps",
                              "ConsultarNFSePorFaixa", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.Url(Caminho(chave));
    return t;
  }

  // Giss's schemas as the component looks for them: <schemas>/Giss/2.04/.
  static void LigarEsquemas(const std::filesystem::path& AEsquemas) {
    const std::filesystem::path destino = AEsquemas / "Giss" / "2.04";
    std::filesystem::create_directories(destino);
    for (const auto& e : std::filesystem::directory_iterator(Esquemas())) {
      if (e.path().extension() != ".xsd" || std::filesystem::exists(destino / e.path().filename())) continue;
      std::filesystem::create_symlink(e.path(), destino / e.path().filename());
    }
  }

  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using Emitida = NotasDaCidadeAbrasf2::Emitida;

  static std::filesystem::path Esquemas() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Giss" / "alt-sped-nfse-giss";
  }
  static std::string Caminho(const std::string& chave) { return "/giss/" + chave; }
  static std::string Esquema(const std::string& chave) {
    static const std::map<std::string, std::string> esquemas = {
        {"Recepcionar", "enviar-lote-rps-envio-v2_04.xsd"},
        {"RecepcionarSincrono", "enviar-lote-rps-sincrono-envio-v2_04.xsd"},
        {"GerarNFSe", "gerar-nfse-envio-v2_04.xsd"},
        {"ConsultarLote", "consultar-lote-rps-envio-v2_04.xsd"},
        {"ConsultarNFSeRps", "consultar-nfse-rps-envio-v2_04.xsd"},
        {"ConsultarNFSePorFaixa", "consultar-nfse-faixa-envio-v2_04.xsd"},
        {"CancelarNFSe", "cancelar-nfse-envio-v2_04.xsd"}};
    return esquemas.at(chave);
  }
  static RespostasAbrasf2 Respostas() {
    return RespostasAbrasf2{[](const std::string& elemento) {
                              static const std::map<std::string, std::string> arquivos = {
                                  {"EnviarLoteRpsResposta", "enviar-lote-rps-resposta-v2_04.xsd"},
                                  {"EnviarLoteRpsSincronoResposta", "enviar-lote-rps-sincrono-resposta-v2_04.xsd"},
                                  {"GerarNfseResposta", "gerar-nfse-resposta-v2_04.xsd"},
                                  {"ConsultarLoteRpsResposta", "consultar-lote-rps-resposta-v2_04.xsd"},
                                  {"ConsultarNfseRpsResposta", "consultar-nfse-rps-resposta-v2_04.xsd"},
                                  {"ConsultarNfseFaixaResposta", "consultar-nfse-faixa-resposta-v2_04.xsd"},
                                  {"CancelarNfseResposta", "cancelar-nfse-resposta-v2_04.xsd"}};
                              return std::string(kBase) + "/" + arquivos.at(elemento);
                            },
                            std::string(kBase) + "/tipos-v2_04.xsd"};
  }
  static std::string Primeiro(const std::string& fragmento, const std::string& nome) {
    return NotasDaCidadeAbrasf2::Primeiro(fragmento, nome);
  }

  // A batch (or a unit send): every RPS issued, or the whole batch refused when one was issued
  // before; with ANotas the NFS-e in the answer, else a receipt whose protocol finds them.
  std::string Lote(const std::string& m, const std::string& elemento, bool ANotas) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    std::vector<std::string> numeros;
    const std::string recusa = FNotas.Emitir(m, numeros);
    if (!recusa.empty()) return r.Mensagens(elemento, {{kRpsJaInformado, recusa}});
    const std::string protocolo = FNotas.Codigo() + std::to_string(++FProtocolos);
    FLotes[protocolo] = numeros;
    const std::string recibo = NotasDaCidadeAbrasf2::Recibo(m, protocolo);
    return r.Raiz(elemento, ANotas ? recibo + FNotas.Lista(numeros) : recibo);
  }

  std::string ConsultarLote(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    const auto lote = FLotes.find(Primeiro(m, "Protocolo"));
    if (lote == FLotes.end())
      return r.Mensagens("ConsultarLoteRpsResposta", {{kProtocoloInexistente, "Protocolo inexistente."}});
    return r.Raiz("ConsultarLoteRpsResposta", "<Situacao>4</Situacao>" + FNotas.Lista(lote->second));
  }

  std::string ConsultarRps(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    const std::string rps = Primeiro(m, "Numero"), serie = Primeiro(m, "Serie"), cnpj = Primeiro(m, "Cnpj");
    for (const Emitida& e : FNotas.Emitidas())
      if (e.rps == rps && e.serie == serie && e.cnpj == cnpj)
        return r.Raiz("ConsultarNfseRpsResposta", FNotas.CompNfse(e));
    return r.Mensagens("ConsultarNfseRpsResposta", {{kNfseInexistente, "RPS nao encontrado."}});
  }

  // The issuer's NFS-e numbered from the first to the last number of the range.
  std::string ConsultarFaixa(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    const auto numero = [](const std::string& t) { return t.empty() ? 0L : std::stol(t); };
    const long inicial = numero(Primeiro(m, "NumeroNfseInicial")), final = numero(Primeiro(m, "NumeroNfseFinal"));
    const std::string cnpj = Primeiro(m, "Cnpj");
    std::string lista;
    for (const Emitida& e : FNotas.Emitidas())
      if (e.cnpj == cnpj && numero(e.numero) >= inicial && numero(e.numero) <= final) lista += FNotas.CompNfse(e);
    if (lista.empty()) return r.Mensagens("ConsultarNfseFaixaResposta", {{kNfseInexistente, "Nenhuma NFS-e na faixa."}});
    return r.Raiz("ConsultarNfseFaixaResposta", "<ListaNfse>" + lista + "</ListaNfse>");
  }

  std::string Cancelar(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    const auto [codigo, texto] = FNotas.Cancelar(Primeiro(m, "Numero"), Primeiro(m, "Cnpj"), kNfseInexistente, kNfseJaCancelada);
    if (!codigo.empty()) return r.Mensagens("CancelarNfseResposta", {{codigo, texto}});
    const size_t a = m.find("<ns3:Pedido"), b = m.find("</ns3:Pedido>");
    return r.Cancelamento(m.substr(a, b + 13 - a), "2026-12-15T09:00:00");
  }

  NotasDaCidadeAbrasf2 FNotas;
  PrefeituraDeTeste FCidade;
  std::mutex FTrava;
  std::map<std::string, std::vector<std::string>> FLotes;
  int FProtocolos = 0;
};

}  // namespace orvo::nfse::teste
