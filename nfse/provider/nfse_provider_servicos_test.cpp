// The steps every service of the provider base runs, service by service, against the loopback
// HTTPS service: the starting status and the statuses that follow, the client operation called,
// the prefix and folder of the request and reply files, the phase exceptions that reach the
// caller and the schema check that ends a call before anything is sent.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "nfse/nfse_notas_test_support.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using St = TStatusOrvoNFSe;

// What a client operation saw when it was called.
struct TChamadaCliente {
  std::string Operacao;
  std::string Prefixo;
  std::string Path;
};

// A client whose every operation records its name, the file prefix and folder it was given, and
// sends the message.
class TClienteDeTodos : public TOrvoNFSeXWebserviceSoap12 {
 public:
  TClienteDeTodos(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, std::vector<TChamadaCliente>& AChamadas)
      : TOrvoNFSeXWebserviceSoap12(AOwner, AMetodo, AURL, "POST", "application/soap+xml"), FChamadas(AChamadas) {}

#define ORVO_OPERACAO_DE_TESTE(Nome) \
  std::string Nome(const std::string&, const std::string& M) override { return Chamar(#Nome, M); }
  ORVO_OPERACAO_DE_TESTE(Recepcionar)
  ORVO_OPERACAO_DE_TESTE(RecepcionarSincrono)
  ORVO_OPERACAO_DE_TESTE(ConsultarSituacao)
  ORVO_OPERACAO_DE_TESTE(ConsultarLote)
  ORVO_OPERACAO_DE_TESTE(ConsultarNFSePorRps)
  ORVO_OPERACAO_DE_TESTE(ConsultarLinkNFSe)
  ORVO_OPERACAO_DE_TESTE(ConsultarNFSePorChave)
  ORVO_OPERACAO_DE_TESTE(SubstituirNFSe)
  ORVO_OPERACAO_DE_TESTE(Cancelar)
  ORVO_OPERACAO_DE_TESTE(GerarToken)
  ORVO_OPERACAO_DE_TESTE(EnviarEvento)
  ORVO_OPERACAO_DE_TESTE(ConsultarEvento)
  ORVO_OPERACAO_DE_TESTE(ConsultarDFe)
  ORVO_OPERACAO_DE_TESTE(ConsultarParam)
  ORVO_OPERACAO_DE_TESTE(ConsultarSeqRps)
  ORVO_OPERACAO_DE_TESTE(ObterDANFSE)
#undef ORVO_OPERACAO_DE_TESTE

 private:
  std::string Chamar(const char* AOperacao, const std::string& AMSG) {
    FChamadas.push_back({AOperacao, Prefixo, Path});
    MsgOrig = AMSG;
    return EnviarRequisicao(std::string("http://nfse.teste/") + AOperacao, AMSG, {"Resposta"});
  }
  std::vector<TChamadaCliente>& FChamadas;
};

// The tests' provider of the base (phases that build nothing) with the recording client; its
// reading of a link reply can be made to fail.
class TProvedorDeTodos : public TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  std::string Url;
  std::vector<TChamadaCliente> Chamadas;
  bool FalharLeitura = false;
  // What the reading of an emission reply finds: the batch's protocol, the note's number.
  std::string ProtocoloLido, NumeroLido;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return std::make_unique<TClienteDeTodos>(Owner(), AMetodo, Url, Chamadas);
  }
  void LerRespostaEmissao(TNFSeEmiteResponse& R) override {
    R.Protocolo = ProtocoloLido;
    R.NumeroNota = NumeroLido;
  }
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& R) override {
    if (FalharLeitura) throw std::runtime_error("resposta ilegível");
    R.NumeroNota = LinkLido.NumeroNota;
    R.NumeroRps = LinkLido.NumeroRps;
    R.Link = LinkLido.Link;
    for (const TNFSeResumoCollectionItem& l : LinksLidos) *R.Resumos.New() = l;
  }
  // What the reading of a link reply finds: the note it names with its link, and a list of links.
  TNFSeResumoCollectionItem LinkLido;
  std::vector<TNFSeResumoCollectionItem> LinksLidos;
  // The notes a query or substitution reply brings (each one issued: number and code), and the
  // numbers a substitution reply names.
  struct TNotaLida {
    std::string Numero, Chave, Rps;
  };
  std::vector<TNotaLida> NotasLidas;
  std::string SubstituidaLida, SubstituidoraLida;
  void LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse&) override { GuardarNotasLidas(); }
  void LerRespostaSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override {
    R.NumNotaSubstituida = SubstituidaLida;
    R.NumNotaSubstituidora = SubstituidoraLida;
    GuardarNotasLidas();
  }
  void GuardarNotasLidas() {
    for (const TNotaLida& n : NotasLidas) {
      TNFSe& nfse = Owner().NotasFiscais().New()->NFSe();
      nfse.Numero = n.Numero;
      nfse.CodigoVerificacao = "CV" + n.Numero;
      nfse.ChaveAcesso = n.Chave;
      nfse.IdentificacaoRps.Numero = n.Rps;
      nfse.IdentificacaoRps.Serie = "A";
    }
  }
  // What the reading of a batch reply finds: the batch it names and its situation.
  std::string ProtocoloDoLote, NumeroDoLote, SituacaoDoLote;
  bool NomeiaProtocolo = true;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& R) override { LerLote(R); }
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override { LerLote(R); }
  bool RespostaDoLoteNomeiaProtocolo() const override { return NomeiaProtocolo; }

 private:
  void LerLote(TNFSeWebserviceResponse& R) const {
    R.Protocolo = ProtocoloDoLote;
    R.NumeroLote = NumeroDoLote;
    R.Situacao = SituacaoDoLote;
    R.NumeroNota = "77";
  }
};

class ServicosDoProvedor : public ServicoNFSe {
 protected:
  ServicosDoProvedor() {
    todos = TOrvoNFSeXProvider::Criar<TProvedorDeTodos>(&nfse);
    todos->ConfigSchemas().Validar = false;
    todos->Url = servico->Url("/nfse");
    nfse.DefinirProvider(todos);
    servico->ReplySoap("/nfse", "<Resposta><Ok/></Resposta>");
    nfse.Configuracoes().Geral().Emitente.CNPJ = "12345678000195";
  }
  std::shared_ptr<TProvedorDeTodos> todos;
};

TEST_F(ServicosDoProvedor, EachServiceRunsItsOperationWithItsStatusesAndFilePrefix) {
  TWebServices& ws = nfse.WebService();
  const std::string pastaEventos = nfse.Configuracoes().Arquivos().GetPathEvento(0, "12345678000195", "");
  struct Caso {
    const char* servico;
    std::function<void()> preparar;
    std::function<void()> executar;
    St inicial;
    const char* operacao;
    std::string prefixo;
    std::string path;
    bool semEnvioProprio;
  } casos[] = {
      {"ConsultaSituacao", [&] { ws.ConsultaSituacao().Protocolo = "P-1"; },
       [&] { nfse.Provider()->ConsultaSituacao(); }, St::stNFSeConsultaSituacao, "ConsultarSituacao", "P-1", "", false},
      {"ConsultaLoteRps", [&] { ws.ConsultaLoteRps().Protocolo = "P2"; }, [&] { nfse.Provider()->ConsultaLoteRps(); },
       St::stNFSeConsulta, "ConsultarLote", "P2", "", false},
      {"ConsultaNFSeporRps",
       [&] {
         ws.ConsultaNFSeporRps().NumeroRps = "12";
         ws.ConsultaNFSeporRps().SerieRps = "A";
       },
       [&] { nfse.Provider()->ConsultaNFSeporRps(); }, St::stNFSeConsulta, "ConsultarNFSePorRps", "12A", "", false},
      {"ConsultaLinkNFSe", [&] { ws.ConsultaLinkNFSe().Protocolo = "L1"; }, [&] { nfse.Provider()->ConsultaLinkNFSe(); },
       St::stNFSeConsulta, "ConsultarLinkNFSe", "L1", "", true},
      {"CancelaNFSe by number",
       [&] {
         ws.CancelaNFSe().InfCancelamento.NumeroNFSe = "15";
         ws.CancelaNFSe().InfCancelamento.ChaveNFSe = "K1";
       },
       [&] { nfse.Provider()->CancelaNFSe(); }, St::stNFSeCancelamento, "Cancelar", "15", "", false},
      {"CancelaNFSe by key",
       [&] {
         ws.CancelaNFSe().InfCancelamento.NumeroNFSe = "";
         ws.CancelaNFSe().InfCancelamento.ChaveNFSe = "K1";
       },
       [&] { nfse.Provider()->CancelaNFSe(); }, St::stNFSeCancelamento, "Cancelar", "K1", "", false},
      {"GerarToken", [] {}, [&] { nfse.Provider()->GerarToken(); }, St::stNFSeGerarToken, "GerarToken", "", "", false},
      {"EnviarEvento", [&] { ws.EnviarEvento().InfEvento.pedRegEvento.ID = "PRE1"; },
       [&] { nfse.Provider()->EnviarEvento(); }, St::stNFSeGerarToken, "EnviarEvento", "PRE1", pastaEventos, false},
      {"ConsultarEvento", [&] { ws.ConsultarEvento().ChaveNFSe = "CH1"; }, [&] { nfse.Provider()->ConsultarEvento(); },
       St::stNFSeConsultarEvento, "ConsultarEvento", "CH1", "", false},
      {"ConsultarDFe", [&] { ws.ConsultarDFe().ChaveNFSe = "CH2"; }, [&] { nfse.Provider()->ConsultarDFe(); },
       St::stNFSeConsultarDFe, "ConsultarDFe", "CH2", "", false},
      {"ConsultarParam",
       [&] {
         ws.ConsultarParam().CodigoMunicipio = 4205407;
         ws.ConsultarParam().tpParamMunic = TParamMunic::pmAliquota;
       },
       [&] { nfse.Provider()->ConsultarParam(); }, St::stNFSeConsultarParam, "ConsultarParam", "4205407-Aliquota", "",
       false},
      {"ConsultarSeqRps", [] {}, [&] { nfse.Provider()->ConsultarSeqRps(); }, St::stNFSeConsultarSeqRps,
       "ConsultarSeqRps", "", "", false},
      {"ObterDANFSE", [] {}, [&] { nfse.Provider()->ObterDANFSE(); }, St::stNFSEObterDANFSE, "ObterDANFSE", "", "",
       false},
  };
  for (const Caso& c : casos) {
    todos->Chamadas.clear();
    estados.clear();
    nfse.SetStatus(St::stNFSeIdle);
    estados.clear();
    c.preparar();
    c.executar();
    ASSERT_EQ(todos->Chamadas.size(), 1u) << c.servico;
    EXPECT_EQ(todos->Chamadas[0].Operacao, c.operacao) << c.servico;
    EXPECT_EQ(todos->Chamadas[0].Prefixo, c.prefixo) << c.servico;
    EXPECT_EQ(todos->Chamadas[0].Path, c.path) << c.servico;
    // The link query goes out under its own status: no change is seen when it is sent.
    const std::vector<St> esperados =
        c.semEnvioProprio ? std::vector<St>{c.inicial, St::stNFSeAguardaProcesso, St::stNFSeIdle}
                          : std::vector<St>{c.inicial, St::stNFSeEnvioWebService, St::stNFSeAguardaProcesso,
                                            St::stNFSeIdle};
    EXPECT_EQ(estados, esperados) << c.servico;
  }
}

// A provider that notes its phases: each builder writes "<m/>" (or records an error when asked),
// the completion step notes the operation it was given and marks the request, the signing step
// notes the request it signs.
class TProvedorDeFases : public TProvedorDeTodos {
 public:
  using TProvedorDeTodos::TProvedorDeTodos;
  std::vector<std::string> Fases;
  bool FalharMontagem = false;

  void AjustarPedido(TNFSeWebserviceResponse& R, TMetodo AMetodo) override {
    Fases.push_back("ajustar " + std::to_string(static_cast<int>(AMetodo)));
    R.ArquivoEnvio += "+";
  }
  void MontarPedidoEmissao(TNFSeEmiteResponse& R) override { Montar(R); }
  void AssinarPedidoEmissao(TNFSeEmiteResponse& R) override { Assinar(R); }
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override { Montar(R); }
  void AssinarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) override { Assinar(R); }
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override {
    Montar(R);
    R.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  }
  void AssinarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& R) override { Assinar(R); }
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override { Montar(R); }
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override { Assinar(R); }
  void MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override { Montar(R); }
  void AssinarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& R) override { Assinar(R); }

 private:
  void Montar(TNFSeWebserviceResponse& R) {
    Fases.push_back("montar");
    R.ArquivoEnvio = "<m/>";
    if (FalharMontagem) R.Erros.New()->Codigo = "X108";
  }
  void Assinar(TNFSeWebserviceResponse& R) { Fases.push_back("assinar " + R.ArquivoEnvio); }
};

// The request is completed once built, with the operation being sent (the one the query's builder
// chose, the cancellation's inside a substitution, the emission's mode), and before it is signed;
// a builder that refused the request has nothing completed.
TEST_F(ServicosDoProvedor, TheRequestIsCompletedAfterItIsBuiltAndBeforeItIsSigned) {
  auto fases = TOrvoNFSeXProvider::Criar<TProvedorDeFases>(&nfse);
  fases->ConfigSchemas().Validar = false;
  fases->Url = servico->Url("/nfse");
  nfse.DefinirProvider(fases);
  const auto ajustar = [](TMetodo m) { return "ajustar " + std::to_string(static_cast<int>(m)); };
  using Fases = std::vector<std::string>;
  struct Caso {
    const char* servico;
    std::function<void()> chamar;
    Fases esperadas;
  };
  const Caso casos[] = {
      {"ConsultaLoteRps", [&] { fases->ConsultaLoteRps(); },
       {"montar", ajustar(TMetodo::tmConsultarLote), "assinar <m/>+"}},
      {"ConsultaNFSe", [&] { fases->ConsultaNFSe(); },
       {"montar", ajustar(TMetodo::tmConsultarNFSeServicoTomado), "assinar <m/>+"}},
      {"SubstituiNFSe", [&] { fases->SubstituiNFSe(); },
       {"montar", ajustar(TMetodo::tmCancelarNFSe), "assinar <m/>+", "montar", ajustar(TMetodo::tmSubstituirNFSe),
        "assinar <m/>+"}},
      {"Emite", [&] {
         nfse.WebService().Emite().ModoEnvio = TmodoEnvio::meLoteSincrono;
         fases->Emite();
       },
       {"montar", ajustar(TMetodo::tmRecepcionarSincrono), "assinar <m/>+"}},
      {"GeraLote", [&] {
         nfse.WebService().Gerar().ModoEnvio = TmodoEnvio::meLoteAssincrono;
         fases->GeraLote();
       },
       {"montar", ajustar(TMetodo::tmRecepcionar), "assinar <m/>+"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.servico);
    fases->Fases.clear();
    fases->FalharMontagem = false;
    c.chamar();
    EXPECT_EQ(fases->Fases, c.esperadas);
    fases->Fases.clear();
    fases->FalharMontagem = true;
    c.chamar();
    EXPECT_EQ(fases->Fases, Fases{"montar"});
  }
}

// A reply reader that fails reaches the caller, the status left where the call was.
TEST_F(ServicosDoProvedor, AFailingPhaseReachesTheCallerWithTheStatusLeftAsSet) {
  todos->FalharLeitura = true;
  EXPECT_EQ(ExceptionMessage([&] { nfse.Provider()->ConsultaLinkNFSe(); }), "resposta ilegível");
  EXPECT_EQ(nfse.Status(), St::stNFSeAguardaProcesso);
  EXPECT_TRUE(nfse.WebService().ConsultaLinkNFSe().Sucesso);
}

// A service without a schema ends before anything is sent.
TEST_F(ServicosDoProvedor, AServiceWithoutASchemaEndsBeforeSending) {
  todos->ConfigSchemas().Validar = true;
  todos->ConfigSchemas().ConsultarDFe = "***";
  nfse.Provider()->ConsultarDFe();
  const TNFSeConsultarDFeResponse& r = nfse.WebService().ConsultarDFe();
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(Codigos(r.Erros), std::vector<std::string>{"X001"});
  EXPECT_TRUE(todos->Chamadas.empty());
  EXPECT_EQ(estados, (std::vector<St>{St::stNFSeConsultarDFe, St::stNFSeIdle}));
}

// A schema the folder does not hold refuses the request with "X800" naming why: the service
// answers, it does not raise, and nothing is sent.
TEST_F(ServicosDoProvedor, AMissingSchemaIsAValidationRefusal) {
  todos->ConfigSchemas().Validar = true;
  todos->ConfigSchemas().ConsultarDFe = "nao-existe.xsd";
  nfse.Provider()->ConsultarDFe();
  const TNFSeConsultarDFeResponse& r = nfse.WebService().ConsultarDFe();
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(Codigos(r.Erros), std::vector<std::string>{"X800"});
  EXPECT_GT(r.Erros.Items(0)->Descricao.size(), std::string("Erro de Validação: ").size());
  EXPECT_TRUE(todos->Chamadas.empty());
}

// An asynchronous batch is taken only under a protocol to query it by: a well-formed reply without
// one is refused with "X216", whatever the send's other steps said. A provider that declares no
// batch query answers the note at the reception, and a synchronous send needs no protocol.
TEST_F(ServicosDoProvedor, AnAsynchronousReceptionWithoutAProtocolIsNoReception) {
  auto& servicos = todos->ConfigGeral().ServicosDisponibilizados;
  const struct {
    const char* nome;
    TmodoEnvio modo;
    bool consultaLote;
    const char* protocolo;
    const char* numero;
    std::vector<std::string> erros;
  } casos[] = {
      {"asynchronous, with a protocol", TmodoEnvio::meLoteAssincrono, true, "P-9", "", {}},
      {"asynchronous, without a protocol", TmodoEnvio::meLoteAssincrono, true, " ", "", {"X216"}},
      {"asynchronous, the note named at once", TmodoEnvio::meLoteAssincrono, true, "", "41", {}},
      {"asynchronous, a provider without batch queries", TmodoEnvio::meLoteAssincrono, false, "", "", {}},
      {"synchronous", TmodoEnvio::meLoteSincrono, true, "", "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    servicos.ConsultarSituacao = c.consultaLote;
    servicos.ConsultarLote = c.consultaLote;
    todos->ProtocoloLido = c.protocolo;
    todos->NumeroLido = c.numero;
    TNFSeEmiteResponse& r = nfse.WebService().Emite();
    r.ModoEnvio = c.modo;
    nfse.Provider()->Emite();
    EXPECT_EQ(Codigos(r.Erros), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    if (!c.erros.empty()) {
      EXPECT_EQ(r.Erros.Items(0)->Descricao, "Protocolo do lote não retornado.");
    }
  }
}

// A batch query is answered only by a reply about the batch asked for: one naming another protocol,
// or another batch number where the caller gave one, is "X217" naming both, with the situation and
// note of that other batch dropped and the protocol and number asked for kept. Numbers compare
// without their leading zeros; a field the reply leaves empty, or one the layout does not fill
// with the batch's protocol, decides nothing.
TEST_F(ServicosDoProvedor, ABatchQueryAnsweredAboutAnotherBatchIsNoAnswer) {
  TWebServices& ws = nfse.WebService();
  const struct {
    const char* nome;
    const char* protocolo;
    const char* lote;
    const char* protocoloLido;
    const char* loteLido;
    bool nomeiaProtocolo;
    std::string erro;  // empty: the reply is the batch's
  } casos[] = {
      {"the same protocol", "P-1", "", "P-1", "", true, ""},
      {"the same protocol with other zeros and blanks", "0042", "5", " 42 ", "005", true, ""},
      {"another protocol", "P-1", "", "P-2", "", true,
       "Resposta de outro lote. A resposta traz o protocolo P-2, não o P-1 pedido."},
      {"another batch number", "P-1", "5", "P-1", "7", true,
       "Resposta de outro lote. A resposta traz o lote 7, não o 5 pedido."},
      {"a batch number when none was given", "P-1", "", "P-1", "7", true, ""},
      {"no protocol in the reply", "P-1", "5", "", "", true, ""},
      {"a layout whose reply holds something else there", "P-1", "", "arquivo.txt", "", false, ""},
  };
  const struct {
    const char* nome;
    std::function<TNFSeWebserviceResponse&()> resposta;
    std::function<void()> executar;
  } servicos[] = {
      {"situation", [&]() -> TNFSeWebserviceResponse& { return ws.ConsultaSituacao(); },
       [&] { nfse.Provider()->ConsultaSituacao(); }},
      {"batch", [&]() -> TNFSeWebserviceResponse& { return ws.ConsultaLoteRps(); },
       [&] { nfse.Provider()->ConsultaLoteRps(); }},
  };
  for (const auto& servico : servicos) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(servico.nome) + ": " + c.nome);
      TNFSeWebserviceResponse& r = servico.resposta();
      r.Clear();
      r.Protocolo = c.protocolo;
      r.NumeroLote = c.lote;
      todos->ProtocoloDoLote = c.protocoloLido;
      todos->NumeroDoLote = c.loteLido;
      todos->SituacaoDoLote = "4";
      todos->NomeiaProtocolo = c.nomeiaProtocolo;
      servico.executar();
      if (c.erro.empty()) {
        EXPECT_EQ(Codigos(r.Erros), std::vector<std::string>{});
        EXPECT_TRUE(r.Sucesso);
        EXPECT_EQ(r.Situacao, "4");
        continue;
      }
      EXPECT_EQ(Codigos(r.Erros), std::vector<std::string>{"X217"});
      EXPECT_EQ(r.Erros.Items(0)->Descricao, c.erro);
      EXPECT_FALSE(r.Sucesso);
      EXPECT_EQ(r.Protocolo, c.protocolo);
      EXPECT_EQ(r.NumeroLote, c.lote);
      EXPECT_EQ(r.Situacao, "");
      EXPECT_EQ(r.NumeroNota, "");
    }
  }
}

// A query by access key is answered only by the note of that key, where the notes it brings carry
// theirs (the national Id's "NFS" before the key counts for nothing); the city's notes of other keys
// are no answer.
TEST_F(ServicosDoProvedor, AKeyQueryAnsweredWithAnotherNoteIsNoAnswer) {
  using N = TProvedorDeTodos::TNotaLida;
  const struct {
    const char* nome;
    std::vector<N> notas;
    std::string erro;
  } casos[] = {
      {"the note of the key", {{"9", "111", ""}}, ""},
      {"the key given as the national Id", {{"9", "NFS111", ""}}, ""},
      {"another note beside it", {{"8", "222", ""}, {"9", "111", ""}}, ""},
      {"a note without a key", {{"9", "", ""}}, ""},
      {"only another key",
       {{"8", "222", ""}},
       "Não foi retornado nenhuma NFSe. A resposta traz a NFS-e 8 de chave 222, não a de chave 111 pedida."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    todos->NotasLidas = c.notas;
    TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe();
    r.Clear();
    r.Metodo = TMetodo::tmConsultarNFSePorChave;
    r.InfConsultaNFSe.tpConsulta = TtpConsulta::tcPorChave;
    r.InfConsultaNFSe.ChaveNFSe = " 111 ";
    nfse.Provider()->ConsultaNFSe();
    EXPECT_EQ(r.Sucesso, c.erro.empty());
    ASSERT_EQ(r.Erros.Count(), c.erro.empty() ? 0 : 1);
    if (!c.erro.empty()) {
      EXPECT_EQ(r.Erros.Items(0)->Descricao, c.erro);
    }
  }
}

// The link asked for by a note's number (or its RPS's) is that note's: among a list of links the
// one naming it answers; a reply naming only another note or RPS is no answer and leaves no link.
TEST_F(ServicosDoProvedor, ALinkOfAnotherNoteIsNoAnswer) {
  const auto item = [](std::string nota, std::string rps, std::string link) {
    TNFSeResumoCollectionItem i;
    i.NumeroNota = std::move(nota);
    i.NumeroRps = std::move(rps);
    i.Link = std::move(link);
    return i;
  };
  const struct {
    const char* nome;
    std::string nota;
    int32_t rps;
    TNFSeResumoCollectionItem lido;
    std::vector<TNFSeResumoCollectionItem> lista;
    std::string link, erro;
  } casos[] = {
      {"the note asked for", "5", 0, item("005", "", "http://a"), {}, "http://a", ""},
      {"a reply naming no note", "5", 0, item("", "", "http://a"), {}, "http://a", ""},
      {"the note asked for among others", "5", 0, item("9", "", "http://b"),
       {item("5", "", "http://a"), item("9", "", "http://b")}, "http://a", ""},
      {"another note", "5", 0, item("9", "", "http://b"), {item("9", "", "http://b")}, "",
       "Não foi retornado nenhuma NFSe. A resposta traz o link da NFS-e 9, não o da NFS-e 5 pedida."},
      {"the RPS asked for", "", 12, item("9", "12", "http://a"), {}, "http://a", ""},
      {"another RPS", "", 12, item("9", "13", "http://a"), {}, "",
       "Não foi retornado nenhuma NFSe. A resposta traz o link do RPS 13, não o do RPS 12 pedido."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    todos->LinkLido = c.lido;
    todos->LinksLidos = c.lista;
    TNFSeConsultaLinkNFSeResponse& r = nfse.WebService().ConsultaLinkNFSe();
    r.Clear();
    r.InfConsultaLinkNFSe().NumeroNFSe = c.nota;
    r.InfConsultaLinkNFSe().NumeroRps = c.rps;
    nfse.Provider()->ConsultaLinkNFSe();
    EXPECT_EQ(r.Link, c.link);
    EXPECT_EQ(r.Sucesso, c.erro.empty());
    ASSERT_EQ(r.Erros.Count(), c.erro.empty() ? 0 : 1);
    if (!c.erro.empty()) {
      EXPECT_EQ(r.Erros.Items(0)->Descricao, c.erro);
    }
  }
}

// A substitution is the one asked for only when the reply substitutes the note named and its
// replacing NFS-e is of the RPS sent to replace it (the RPS held, 10 series A).
TEST_F(ServicosDoProvedor, ASubstitutionOfAnotherNoteOrByAnotherRpsIsNoSubstitution) {
  using N = TProvedorDeTodos::TNotaLida;
  const struct {
    const char* nome;
    std::string substituida, substituidora;
    std::vector<N> notas;
    std::string codigo, erro;
  } casos[] = {
      {"the note asked for, by the RPS sent", "5", "6", {{"5", "", "3"}, {"6", "", "10"}}, "", ""},
      {"the replacing number not given", "5", "", {{"5", "", "3"}, {"6", "", "10"}}, "", ""},
      {"another note substituted", "7", "6", {{"7", "", "3"}, {"6", "", "10"}}, "X206",
       "Nfse Substituida não encontrada. A resposta traz a NFS-e 7, não a 5 pedida."},
      {"replaced by another RPS's note", "5", "6", {{"5", "", "3"}, {"6", "", "11"}}, "X207",
       "Nfse Substituidora não encontrada. A resposta traz a NFS-e 6 do RPS 11, série A, tipo 1, não a do RPS 10, "
       "série A, tipo 1 enviado."},
      {"another RPS's note, the replacing number not given", "5", "", {{"5", "", "3"}, {"6", "", "11"}}, "X207",
       "Nfse Substituidora não encontrada. A resposta traz a NFS-e 6 do RPS 11, série A, tipo 1, não a do RPS 10, "
       "série A, tipo 1 enviado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    TNFSe& rps = nfse.NotasFiscais().New()->NFSe();
    rps.IdentificacaoRps.Numero = "10";
    rps.IdentificacaoRps.Serie = "A";
    todos->NotasLidas = c.notas;
    todos->SubstituidaLida = c.substituida;
    todos->SubstituidoraLida = c.substituidora;
    TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe();
    r.Clear();
    r.InfCancelamento.NumeroNFSe = "5";
    nfse.Provider()->SubstituiNFSe();
    EXPECT_EQ(Codigos(r.Erros), c.codigo.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.codigo});
    EXPECT_EQ(r.Sucesso, c.erro.empty());
    if (!c.erro.empty() && r.Erros.Count() > 0) {
      EXPECT_EQ(r.Erros.Items(0)->Descricao, c.erro);
    }
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
